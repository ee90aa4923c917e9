#include "script_text.h"

#include <array>
#include <cstdint>

namespace qv::keys {
namespace {

// Windows-1252 bytes 0x80-0x9F; the five unassigned bytes stay the C1 control of the same number.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char32_t windows1252(uint8_t byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return kWindows1252High[byte - 0x80];
    }
    return byte;
}

bool isContinuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// Length of the well-formed UTF-8 sequence starting at script[at] and its character; 0 when the
// bytes there are not one (overlong forms, surrogates and values above U+10FFFF included).
std::size_t utf8Sequence(std::string_view script, std::size_t at, char32_t& character) {
    const auto lead = static_cast<uint8_t>(script[at]);
    // The lead byte gives the length, its payload bits and the smallest value of that length.
    struct Form {
        std::size_t length;
        char32_t payload;
        char32_t minimum;
    };
    Form form{};
    if (lead >= 0xC2 && lead <= 0xDF) {
        form = {2, char32_t(lead & 0x1F), 0x80};
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        form = {3, char32_t(lead & 0x0F), 0x800};
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        form = {4, char32_t(lead & 0x07), 0x10000};
    } else {
        return 0;
    }
    const std::size_t length = form.length;
    char32_t value = form.payload;
    if (script.size() - at < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<uint8_t>(script[at + i]);
        if (!isContinuation(next)) {
            return 0;
        }
        value = (value << 6) | (next & 0x3F);
    }
    if (value < form.minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
        return 0;
    }
    character = value;
    return length;
}

} // namespace

std::u32string decodeScript(std::string_view script) {
    std::u32string characters;
    characters.reserve(script.size());
    std::size_t at = 0;
    while (at < script.size() && script[at] != '\0') {
        if (script.substr(at, 2) == "\r\n") {
            ++at;
        }
        const auto byte = static_cast<uint8_t>(script[at]);
        char32_t character = byte;
        std::size_t length = byte < 0x80 ? 1 : utf8Sequence(script, at, character);
        if (length == 0) {
            character = windows1252(byte);
            length = 1;
        }
        characters.push_back(character);
        at += length;
    }
    return characters;
}

} // namespace qv::keys
