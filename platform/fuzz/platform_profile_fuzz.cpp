// libFuzzer target for private profiles: any file gives its sections, their keys and every value
// without a read outside them, and a key written into it reads back and can be removed again. Build
// with -DQUORVEX_FUZZ=ON and clang; run build/platform/platform_profile_fuzz.
#include "scratch_files.h"

#include <qvplatform/profile.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr DWORD kListSize = 1 << 16;

// The names of a NUL-separated list ended by a second NUL.
std::vector<std::string> names(const char* section, const char* file) {
    std::vector<char> list(kListSize);
    const DWORD length = GetPrivateProfileString(section, nullptr, "", list.data(), kListSize, file);
    if (length >= kListSize) {
        std::abort();
    }
    std::vector<std::string> found;
    for (const char* name = list.data(); *name; name += std::strlen(name) + 1) {
        found.emplace_back(name);
    }
    return found;
}

std::string value(const char* section, const char* key, const char* file) {
    std::vector<char> text(kListSize);
    const DWORD length = GetPrivateProfileString(section, key, "(none)", text.data(), kListSize, file);
    if (length >= kListSize || text[length] != '\0') {
        std::abort();
    }
    return text.data();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = qvfuzz::inputFile(data, size, "input.ini");
    const char* file = path.c_str();
    for (const std::string& section : names(nullptr, file)) {
        for (const std::string& key : names(section.c_str(), file)) {
            value(section.c_str(), key.c_str(), file);
        }
        GetPrivateProfileInt(section.c_str(), "Key", 0, file);
    }
    const char* section = "Quorvex Fuzz";
    if (!WritePrivateProfileString(section, "Written", "a value", file) ||
        value(section, "Written", file) != "a value" || !WritePrivateProfileString(section, "Written", nullptr, file) ||
        value(section, "Written", file) != "(none)" || !WritePrivateProfileString(section, nullptr, nullptr, file)) {
        std::abort();
    }
    return 0;
}
