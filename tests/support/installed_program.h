#pragma once
// The installed program on a private X server, as the end-to-end tests drive it: child processes,
// the program installed into a folder, its log, and windows found and activated through the window
// manager with xdotool.
#include "support/temp_dir.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace qvtest {

// A child process started in directory with environment added to the test's own, ended (SIGKILL)
// when the object goes.
class Child {
public:
    Child(std::vector<std::string> args, const std::string& directory, std::vector<std::string> environment = {});
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return m_pid > 0; }
    void signal(int number) const;
    // True once the process has ended within timeout.
    bool exited(std::chrono::milliseconds timeout);
    // The wait status once exited() has seen the end.
    int status() const { return m_status; }

private:
    pid_t m_pid = -1;
    int m_status = 0;
};

// What a shell command writes on its standard output.
std::string output(const std::string& command);

template <typename Condition>
bool waitFor(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The log file holds line as a whole line.
bool logHas(const std::string& log, const std::string& line);
// The top-level window with exactly this title, as the window manager lists it ("" when none).
std::string windowNamed(const std::string& title);
// Asks the window manager to activate the window and waits until it has.
bool activate(const std::string& window);
// Installs the program as scripts/run does, into dir/dist; returns that folder ("" on failure).
std::string install(const TempDir& dir);

} // namespace qvtest
