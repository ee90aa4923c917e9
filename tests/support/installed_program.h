#pragma once
// The installed program run as a user runs it, for end-to-end tests: child processes, waiting on
// conditions, the program's log, the windows the window manager lists, and the install itself.
#include "support/record_observer.h"
#include "support/temp_dir.h"
#include "support/xtest_injector.h"

#include <chrono>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

typedef struct _XDisplay Display;

namespace qvtest {

using namespace std::chrono_literals;

// A child process started in directory with extra environment entries, ended when the object goes.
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

// What a shell command writes to its standard output.
std::string output(const std::string& command);

template <typename Condition> bool waitFor(Condition condition, std::chrono::milliseconds timeout = 10s) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// The log file holds line as one of its lines.
bool logHas(const std::string& log, const std::string& line);
// The top-level window with exactly this title, as the window manager lists it ("" when none).
std::string windowNamed(const std::string& title);
// The key presses and releases of these keycodes, in order.
std::vector<ObservedEvent> keyEventsOf(const std::vector<ObservedEvent>& events, const std::vector<unsigned>& keycodes);
// The window manager has announced itself on the root window.
bool windowManagerRunning(Display* display);
// Asks the window manager to activate the window and waits until it has.
bool activate(const std::string& window);
// Activates the window and presses Alt with the key of keysym there, as a user does; false when the
// window could not be activated.
bool pressAltWith(XTestInjector& input, const std::string& window, unsigned long keysym);

// Installs the program of buildDir as scripts/run does, into dir/dist; returns that folder ("" on failure).
std::string install(const TempDir& dir, const std::string& buildDir);

} // namespace qvtest
