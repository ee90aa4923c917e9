#pragma once
// The names a braced key may use, in their lookup order.
#include <key_name_table.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace qv::keys {

std::span<const KeyName> keyNames();
// The code of the first name equal to name without regard to case.
std::optional<uint8_t> findKeyName(std::u32string_view name);

} // namespace qv::keys
