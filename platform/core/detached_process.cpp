#include "core/detached_process.h"

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace qv {

namespace {

// What the helper processes tell the caller through the pipe.
struct Report {
    char kind; // 'E' the start failed (value errno), 'X' the program ended (value its exit status)
    int value;
};

// Only async-signal-safe calls from here on: the caller may have threads.
[[noreturn]] void reportAndExit(int pipe, char kind, int value, int status) {
    const Report report{kind, value};
    [[maybe_unused]] const ssize_t written = ::write(pipe, &report, sizeof report);
    ::_exit(status);
}

[[noreturn]] void runProgram(int pipe, const char* program, char* const* argv, const char* folder) {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::signal(SIGPIPE, SIG_DFL);
    if (folder && ::chdir(folder) != 0) {
        reportAndExit(pipe, 'E', errno, 127);
    }
    ::execve(program, argv, environ);
    reportAndExit(pipe, 'E', errno, 127);
}

[[noreturn]] void watchProgram(int pipe, pid_t program, int watchMilliseconds) {
    const timespec step{0, 10 * 1000 * 1000};
    for (int waited = 0; waited < watchMilliseconds; waited += 10) {
        int status = 0;
        if (::waitpid(program, &status, WNOHANG) == program) {
            reportAndExit(pipe, 'X', WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), 0);
        }
        ::nanosleep(&step, nullptr);
    }
    ::_exit(0);
}

} // namespace

DetachedStart startDetached(const std::string& program, const std::vector<std::string>& arguments,
                            const std::string& folder, int watchMilliseconds) {
    std::vector<char*> argv;
    for (const auto& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    const char* directory = folder.empty() ? nullptr : folder.c_str();

    int channel[2];
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        return {errno, std::nullopt};
    }
    // The middle process starts a new session, starts the program and ends (after watching, if asked),
    // so the program is adopted by init and never becomes our zombie.
    const pid_t middle = ::fork();
    if (middle < 0) {
        const int error = errno;
        ::close(channel[0]);
        ::close(channel[1]);
        return {error, std::nullopt};
    }
    if (middle == 0) {
        ::close(channel[0]);
        ::setsid();
        const pid_t started = ::fork();
        if (started < 0) {
            reportAndExit(channel[1], 'E', errno, 0);
        }
        if (started == 0) {
            runProgram(channel[1], program.c_str(), argv.data(), directory);
        }
        if (watchMilliseconds > 0) {
            watchProgram(channel[1], started, watchMilliseconds);
        }
        ::_exit(0);
    }
    ::close(channel[1]);
    DetachedStart result;
    Report report{};
    for (;;) {
        const ssize_t got = ::read(channel[0], &report, sizeof report);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got != static_cast<ssize_t>(sizeof report)) {
            break;
        }
        if (report.kind == 'E') {
            result.error = report.value;
        } else {
            result.exitStatus = report.value;
        }
    }
    ::close(channel[0]);
    while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
    }
    return result;
}

} // namespace qv
