#pragma once
// A private X server for one test: Xvfb on a display number it picks itself (-displayfd), without TCP,
// without resets. While it runs DISPLAY names it and the journal backend is chosen afresh, so the
// platform's X11 backend (and anything else that opens DISPLAY) talks to it; the destructor kills
// the server and restores DISPLAY.
//
//   qvtest::XvfbServer server;
//   QVTEST_REQUIRE_XVFB(server); // skips the test when Xvfb is not installed, fails when it won't start
#include <sys/types.h>

#include <string>
#include <vector>

namespace qvtest {

class XvfbServer {
public:
    // screen: Xvfb's -screen 0 argument (width x height x depth); extraArguments go to Xvfb as they are
    // (e.g. {"-extension", "RECORD"} for a server without that extension).
    explicit XvfbServer(const std::string& screen = "1280x1024x24",
                        const std::vector<std::string>& extraArguments = {});
    ~XvfbServer();
    XvfbServer(const XvfbServer&) = delete;
    XvfbServer& operator=(const XvfbServer&) = delete;

    bool running() const { return m_pid > 0; }
    // Why it is not running: "Xvfb is not installed" (a reason to skip) or the failure.
    const std::string& problem() const { return m_problem; }
    bool installed() const { return m_installed; }
    // ":N"
    const std::string& display() const { return m_display; }
    // Ends the server at once, as a server that goes away does; DISPLAY still names it until the
    // destructor.
    void crash();

private:
    pid_t m_pid = -1;
    bool m_installed = false;
    std::string m_problem;
    std::string m_display;
    std::string m_savedDisplay;
    bool m_hadDisplay = false;
    bool m_crashed = false;
};

} // namespace qvtest

#define QVTEST_REQUIRE_XVFB(server)                                                                                    \
    do {                                                                                                               \
        if (!(server).installed()) {                                                                                   \
            GTEST_SKIP() << (server).problem();                                                                        \
        }                                                                                                              \
        ASSERT_TRUE((server).running()) << (server).problem();                                                         \
    } while (false)
