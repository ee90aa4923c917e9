#include "support/installed_program.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace qvtest {

Child::Child(std::vector<std::string> args, const std::string& directory, std::vector<std::string> environment) {
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env = std::move(environment);
    for (char** entry = environ; *entry; ++entry) {
        env.emplace_back(*entry);
    }
    std::vector<char*> envp;
    for (auto& entry : env) {
        envp.push_back(entry.data());
    }
    envp.push_back(nullptr);
    const std::string previous = std::filesystem::current_path();
    std::filesystem::current_path(directory);
    if (posix_spawnp(&m_pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) {
        m_pid = -1;
    }
    std::filesystem::current_path(previous);
}

Child::~Child() {
    if (m_pid > 0 && !exited(std::chrono::milliseconds(0))) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
}

void Child::signal(int number) const {
    kill(m_pid, number);
}

bool Child::exited(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    do {
        if (m_pid <= 0 || waitpid(m_pid, &m_status, WNOHANG) == m_pid) {
            m_pid = -1;
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

std::string output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) {
            text += buffer;
        }
        pclose(pipe);
    }
    return text;
}

bool logHas(const std::string& log, const std::string& line) {
    return ("\n" + TempDir::read(log)).find("\n" + line + "\n") != std::string::npos;
}

std::string windowNamed(const std::string& title) {
    const std::string found = output("xdotool search --name '^" + title + "$' 2>/dev/null");
    return found.substr(0, found.find('\n'));
}

bool activate(const std::string& window) {
    return waitFor([&] {
        std::system(("xdotool windowactivate " + window + " 2>/dev/null").c_str());
        const std::string active = output("xdotool getactivewindow 2>/dev/null");
        return active.substr(0, active.find('\n')) == window;
    });
}

std::string install(const TempDir& dir) {
    const std::string dist = dir.file("dist");
    if (std::system(("cmake --install " QUORVEX_BUILD_DIR " --prefix " + dist + " >/dev/null").c_str()) != 0) {
        return {};
    }
    return dist;
}

} // namespace qvtest
