#include "support/openbox.h"

#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace qvtest {
namespace {

bool hasProperty(Display* display, Window window, const char* name) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1, False, AnyPropertyType, &type, &format,
                       &count, &left, &data);
    if (data) {
        XFree(data);
    }
    return count > 0;
}

// Waits (nothing is timed) until condition holds, for at most attempts × 10 ms.
template <class Condition> bool waitFor(Display* display, int attempts, Condition condition) {
    for (int attempt = 0; attempt < attempts; ++attempt) {
        XSync(display, False);
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// openbox announces itself on the root window a moment before it takes over the windows mapped from
// then on: it is ready once a probe window is managed (WM_STATE set). A probe mapped in that moment
// stays unmanaged, so it is mapped again until one is taken.
bool managesWindows(Display* display) {
    const Window root = DefaultRootWindow(display);
    if (!waitFor(display, 500, [&] { return hasProperty(display, root, "_NET_SUPPORTING_WM_CHECK"); })) {
        return false;
    }
    const Window probe = XCreateSimpleWindow(display, root, 0, 0, 10, 10, 0, 0, 0);
    bool managed = false;
    for (int round = 0; round < 25 && !managed; ++round) {
        XMapWindow(display, probe);
        managed = waitFor(display, 20, [&] { return hasProperty(display, probe, "WM_STATE"); });
        if (!managed) {
            XUnmapWindow(display, probe);
        }
    }
    XDestroyWindow(display, probe);
    XSync(display, False);
    return managed;
}

} // namespace

Openbox::Openbox() {
    const char* argv[] = {"openbox", "--sm-disable", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawnp(&m_pid, "openbox", &actions, nullptr, const_cast<char**>(argv), environ) != 0) {
        m_pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (Display* display = m_pid > 0 ? XOpenDisplay(nullptr) : nullptr) {
        m_ready = managesWindows(display);
        XCloseDisplay(display);
    }
}

Openbox::~Openbox() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
}

} // namespace qvtest
