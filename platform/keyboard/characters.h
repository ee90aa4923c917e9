#pragma once
#include <cstdint>

namespace qv::keyboard {

// A character that is typed as itself: no control character, no half of a surrogate pair, a code point.
constexpr bool isPrintable(char32_t character) {
    return character >= 0x20 && character != 0x7F && !(character >= 0x80 && character < 0xA0) &&
           !(character >= 0xD800 && character < 0xE000) && character <= 0x10FFFF;
}

} // namespace qv::keyboard
