#include "support/xvfb_server.h"

#include <qvplatform/journal.h>

#include <X11/Xlib.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace qvtest {
namespace {

constexpr const char* kXvfb = "/usr/bin/Xvfb";
constexpr auto kStartTimeout = std::chrono::seconds(20);

// Reads what Xvfb writes to its -displayfd pipe (the display number and a newline) until the newline.
std::string readDisplayNumber(int fd) {
    std::string text;
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (text.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return {};
        }
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) {
            continue;
        }
        char buffer[32];
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0) {
            return {}; // the server ended before it was ready
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    return text.substr(0, text.find('\n'));
}

} // namespace

XvfbServer::XvfbServer(const std::string& screen, const std::vector<std::string>& extraArguments) {
    m_installed = access(kXvfb, X_OK) == 0;
    if (!m_installed) {
        m_problem = "Xvfb is not installed";
        return;
    }
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        m_problem = "pipe failed";
        return;
    }
    const std::string fdText = std::to_string(pipeFds[1]);
    std::vector<std::string> args = {kXvfb,      "-displayfd", fdText, "-nolisten", "tcp",
                                     "-noreset", "-screen",    "0",    screen};
    args.insert(args.end(), extraArguments.begin(), extraArguments.end());
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, kXvfb, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        m_problem = "cannot start Xvfb";
        return;
    }
    const std::string number = readDisplayNumber(pipeFds[0]);
    close(pipeFds[0]);
    Display* probe = number.empty() ? nullptr : XOpenDisplay((":" + number).c_str());
    if (probe == nullptr) {
        m_problem = number.empty() ? "Xvfb did not become ready" : "Xvfb on :" + number + " accepts no connection";
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return;
    }
    XCloseDisplay(probe);
    m_pid = pid;
    m_display = ":" + number;
    if (const char* saved = std::getenv("DISPLAY")) {
        m_hadDisplay = true;
        m_savedDisplay = saved;
    }
    setenv("DISPLAY", m_display.c_str(), 1);
    qv::journal::chooseAgain();
}

XvfbServer::~XvfbServer() {
    if (m_pid <= 0) {
        return;
    }
    qv::journal::chooseAgain(); // drops the backend's connections before the server goes
    if (m_hadDisplay) {
        setenv("DISPLAY", m_savedDisplay.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
    if (m_crashed) {
        return;
    }
    kill(m_pid, SIGTERM);
    for (int i = 0; i < 200; ++i) {
        if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(m_pid, SIGKILL);
    waitpid(m_pid, nullptr, 0);
}

void XvfbServer::crash() {
    if (m_pid > 0 && !m_crashed) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_crashed = true;
    }
}

} // namespace qvtest
