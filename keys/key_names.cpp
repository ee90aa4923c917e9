#include "key_names.h"

namespace qv::keys {
namespace {

char32_t upper(char32_t c) {
    return c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c;
}

bool sameName(std::u32string_view given, std::string_view known) {
    if (given.size() != known.size()) {
        return false;
    }
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (upper(given[i]) != char32_t(known[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

std::span<const KeyName> keyNames() {
    return kKeyNames;
}

std::optional<uint8_t> findKeyName(std::u32string_view name) {
    for (const KeyName& key : kKeyNames) {
        if (sameName(name, key.name)) {
            return key.virtualKey;
        }
    }
    return std::nullopt;
}

} // namespace qv::keys
