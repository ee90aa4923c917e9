#pragma once
// openbox as the window manager of the current DISPLAY for one test, ended with it.
//
//   qvtest::XvfbServer server;
//   qvtest::Openbox manager;
//   ASSERT_TRUE(manager.ready());
#include <sys/types.h>

namespace qvtest {

class Openbox {
public:
    // Starts it and waits until it manages the screen.
    Openbox();
    ~Openbox();
    Openbox(const Openbox&) = delete;
    Openbox& operator=(const Openbox&) = delete;

    bool ready() const { return m_ready; }

private:
    pid_t m_pid = -1;
    bool m_ready = false;
};

} // namespace qvtest
