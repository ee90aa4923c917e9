#include "core/program_search.h"

#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace qv {

namespace {

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string searchPath() {
    if (const char* path = std::getenv("PATH")) {
        return path;
    }
    const size_t size = ::confstr(_CS_PATH, nullptr, 0);
    std::string fallback(size, '\0');
    ::confstr(_CS_PATH, fallback.data(), size);
    fallback.resize(size > 0 ? size - 1 : 0);
    return fallback;
}

} // namespace

ProgramSearch findProgram(const std::string& name) {
    if (name.empty()) {
        return {{}, ENOENT};
    }
    if (name.find('/') != std::string::npos) {
        const auto folder = name.substr(0, name.rfind('/'));
        struct stat info {};
        if (::stat(name.c_str(), &info) != 0) {
            const bool folderMissing = !folder.empty() && ::stat(folder.c_str(), &info) != 0;
            return {{}, folderMissing || errno == ENOTDIR ? ENOTDIR : ENOENT};
        }
        return {name, 0};
    }
    bool foundUnrunnable = false;
    const std::string path = searchPath();
    for (size_t start = 0; start <= path.size();) {
        size_t end = path.find(':', start);
        if (end == std::string::npos) {
            end = path.size();
        }
        const std::string_view folder = std::string_view(path).substr(start, end - start);
        const std::string candidate = (folder.empty() ? std::string(".") : std::string(folder)) + "/" + name;
        if (isRegularFile(candidate)) {
            if (::access(candidate.c_str(), X_OK) == 0) {
                return {candidate, 0};
            }
            foundUnrunnable = true;
        }
        start = end + 1;
    }
    return {{}, foundUnrunnable ? EACCES : ENOENT};
}

} // namespace qv
