#pragma once
// Copies text into a caller's buffer as the system's string functions do: at most size - 1 characters
// and a NUL. Returns the characters copied. size must be at least 1.
#include <algorithm>
#include <cstring>
#include <string_view>

namespace qv {

inline size_t copyCut(std::string_view text, char* buffer, size_t size) {
    const size_t count = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return count;
}

} // namespace qv
