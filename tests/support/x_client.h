#pragma once
// A program of the test's X display, started through /bin/sh with its output sent to a file (or
// thrown away), and killed with its process group when the object goes: a terminal, a GTK dialog.
#include <chrono>
#include <string>
#include <sys/types.h>
#include <thread>

typedef struct _XDisplay Display;

namespace qvtest {

class XClient {
public:
    // command: a shell command line; output: the file its standard output goes to ("" for none).
    explicit XClient(const std::string& command, const std::string& output = "");
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    bool started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

// The WM_CLASS class of the window that holds the keyboard focus, or of the nearest window above it
// that has one; "" when none does.
std::string focusedClass(Display* display);

// Polls condition every 20 ms until it holds or timeout passed; returns its last value.
template <typename Condition> bool eventually(Condition condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return condition();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

} // namespace qvtest
