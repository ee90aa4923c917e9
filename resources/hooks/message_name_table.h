#pragma once
// The engine's string table: the names of window messages by number (and of the extra event, 6000).
#include <qvplatform/resources.h>

#include <cstddef>

namespace qv::hooks {
extern const StringResource kMessageNameTable[];
extern const std::size_t kMessageNameTableCount;
} // namespace qv::hooks
