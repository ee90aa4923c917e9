#include "app/compiled_marker.h"

#include "resources/app_strings.h"

#include <climits>
#include <cstdlib>
#include <cstring>

// The text of an ordinary program's marker that the check compares with. It must stay in the file as
// these five bytes, before the slot: the compiler takes the first "QVMDO" it finds for this one.
extern const char g_ordinaryMarkerPrefix[6];
const char g_ordinaryMarkerPrefix[6] = "QVMDO";

std::string LoadCompiledMarker() {
    // Volatile reads: the slot is changed in the file by the compiler, never by the program, so an
    // optimiser would otherwise be free to fold the check away.
    const volatile unsigned char* slot = g_compiledMarkerSlot.bytes;
    const std::size_t length = slot[0] < kCompiledMarkerLength ? slot[0] : kCompiledMarkerLength;
    std::string text;
    for (std::size_t i = 0; i < length && slot[1 + i] != 0; ++i) {
        text.push_back(static_cast<char>(slot[1 + i]));
    }
    return text;
}

bool IsCompiledMarker(const std::string& marker) {
    return marker.size() < 5 || !IsMarkerPrefix(marker.data());
}

bool IsMarkerPrefix(const char* five) {
    const volatile char* prefix = g_ordinaryMarkerPrefix;
    for (std::size_t i = 0; i < 5; ++i) {
        if (five[i] != prefix[i]) {
            return false;
        }
    }
    return true;
}

int32_t ParseCompiledOffset(const std::string& marker) {
    char buffer[180] = {};
    std::strncpy(buffer, marker.c_str(), sizeof(buffer) - 1);
    if (char* hyphen = std::strchr(buffer, '-')) {
        *hyphen = '\0';
    }
    // A number that does not fit the offset is no usable number: loading from offset 0 then fails.
    const long long offset = std::strtoll(buffer, nullptr, 10);
    return offset < INT32_MIN || offset > INT32_MAX ? 0 : static_cast<int32_t>(offset);
}
