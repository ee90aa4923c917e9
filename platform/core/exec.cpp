#include <qvplatform/exec.h>

#include "core/command_line.h"
#include "core/detached_process.h"
#include "core/program_search.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The small codes the original returns for a failed start.
constexpr UINT kOutOfMemory = 0;
constexpr UINT kFileNotFound = 2;
constexpr UINT kPathNotFound = 3;
constexpr UINT kNotAProgram = 11;
constexpr UINT kNoAssociation = 31;
// Any value above 32 means started.
constexpr UINT kStarted = 33;

// How long ShellExecute waits for the opener to say whether it could open the file.
constexpr int kOpenerWatchMilliseconds = 1000;

UINT codeFor(int error) {
    switch (error) {
    case 0:
        return kStarted;
    case ENOENT:
    case ELOOP:
    case ENAMETOOLONG:
        return kFileNotFound;
    case ENOTDIR:
        return kPathNotFound;
    case ENOMEM:
    case E2BIG:
    case EAGAIN:
        return kOutOfMemory;
    default: // EACCES, ENOEXEC, EISDIR, ...: there is a file, but it is not a program that can run
        return kNotAProgram;
    }
}

UINT start(const std::vector<std::string>& arguments, const std::string& folder) {
    if (arguments.empty()) {
        return kFileNotFound;
    }
    const qv::ProgramSearch found = qv::findProgram(arguments.front());
    if (found.path.empty()) {
        return codeFor(found.error);
    }
    return codeFor(qv::startDetached(found.path, arguments, folder, 0).error);
}

HINSTANCE asResult(UINT code) {
    return reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(code));
}

bool isAddress(const std::string& file) {
    return file.find("://") != std::string::npos || ::strncasecmp(file.c_str(), "mailto:", 7) == 0;
}

// The opener's own exit codes: 2 the file does not exist, 1, 3 and 4 it could not be opened.
UINT codeForOpenerStatus(int status) {
    if (status == 0) {
        return kStarted;
    }
    return status == 2 ? kFileNotFound : kNoAssociation;
}

} // namespace

UINT WinExec(const char* commandLine, UINT /*show: a program shows its own windows*/) {
    if (!commandLine) {
        return kFileNotFound;
    }
    return start(qv::splitCommandLine(commandLine), {});
}

HINSTANCE ShellExecute(HWND /*parent*/, const char* verb, const char* file, const char* parameters,
                       const char* directory, int /*show*/) {
    if (verb && ::strcasecmp(verb, "open") != 0) {
        return asResult(kNoAssociation);
    }
    if (!file || !*file) {
        return asResult(kFileNotFound);
    }
    const std::string folder = directory ? directory : "";
    std::string target = file;
    if (!isAddress(target)) {
        // The file is named absolutely: the program or opener runs in folder, not in the current one.
        std::error_code ignored;
        const std::string path =
            std::filesystem::absolute(target.front() == '/' || folder.empty() ? target : folder + "/" + target, ignored)
                .string();
        struct stat info {};
        if (::stat(path.c_str(), &info) != 0) {
            return asResult(errno == ENOTDIR ? kPathNotFound : kFileNotFound);
        }
        // A program is started with the parameters, any other file is handed to the desktop's opener.
        if (S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0) {
            std::vector<std::string> arguments = qv::splitCommandLine(parameters ? parameters : "");
            arguments.insert(arguments.begin(), path);
            return asResult(start(arguments, folder));
        }
        target = path;
    }
    const qv::ProgramSearch opener = qv::findProgram("xdg-open");
    if (opener.path.empty()) {
        return asResult(kNoAssociation);
    }
    const qv::DetachedStart started =
        qv::startDetached(opener.path, {"xdg-open", target}, folder, kOpenerWatchMilliseconds);
    if (started.error) {
        return asResult(codeFor(started.error));
    }
    return asResult(started.exitStatus ? codeForOpenerStatus(*started.exitStatus) : kStarted);
}
