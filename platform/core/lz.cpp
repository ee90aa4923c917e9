#include <qvplatform/lz.h>

#include "core/lz_expand.h"

#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

// The name a compressing tool gives its output: the extension's last character becomes '_' (a shorter
// extension gets '_' added, no extension "._").
std::string compressedName(const std::string& name) {
    const auto slash = name.rfind('/');
    const auto dot = name.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) {
        return name + "._";
    }
    if (name.size() - dot - 1 < 3) {
        return name + "_";
    }
    return name.substr(0, name.size() - 1) + "_";
}

void recordPath(OFSTRUCT* info, const std::string& name) {
    if (!info) {
        return;
    }
    std::string full = name;
    if (!name.empty() && name.front() != '/') {
        char folder[4096];
        if (::getcwd(folder, sizeof folder)) {
            full = std::string(folder) + "/" + name;
        }
    }
    std::strncpy(info->szPathName, full.c_str(), sizeof info->szPathName - 1);
    info->szPathName[sizeof info->szPathName - 1] = '\0';
}

} // namespace

int LZOpenFile(const char* fileName, OFSTRUCT* info, uint16_t style) {
    if (!fileName || !*fileName) {
        return LZERROR_BADINHANDLE;
    }
    std::string name = fileName;
    int flags = O_RDONLY;
    if (style & OF_CREATE) {
        flags = O_WRONLY | O_CREAT | O_TRUNC;
    } else if (style & OF_WRITE) {
        flags = O_WRONLY;
    }
    int fd = ::open(name.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0 && flags == O_RDONLY) {
        name = compressedName(name);
        fd = ::open(name.c_str(), flags | O_CLOEXEC);
    }
    if (fd < 0) {
        return LZERROR_BADINHANDLE;
    }
    recordPath(info, name);
    return fd;
}

long LZCopy(int source, int destination) {
    if (source < 0 || ::fcntl(source, F_GETFD) < 0) {
        return LZERROR_BADINHANDLE;
    }
    if (destination < 0 || ::fcntl(destination, F_GETFD) < 0) {
        return LZERROR_BADOUTHANDLE;
    }
    return qv::lz::copyOrExpand(source, destination);
}

void LZClose(int handle) {
    if (handle >= 0) {
        ::close(handle);
    }
}
