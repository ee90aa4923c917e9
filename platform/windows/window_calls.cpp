// The window calls over the current windows backend, and the wait for the focus.
#include <qvplatform/event_loop.h>
#include <qvplatform/windows.h>

namespace {

// How often the wait looks at the focus, and asks for it again while it has not come.
constexpr uint32_t kLookEveryMs = 10;
constexpr uint32_t kAskAgainEveryMs = 250;

} // namespace

HWND FindWindow(const char* className, const char* caption) {
    return qv::windows::current().find(className, caption);
}

HWND WindowFromPoint(POINT point) {
    return qv::windows::current().fromPoint(point);
}

BOOL SetForegroundWindow(HWND window) {
    return qv::windows::current().activate(window) ? TRUE : FALSE;
}

BOOL WaitForWindowFocus(HWND window, DWORD timeoutMs) {
    qv::windows::Backend& windows = qv::windows::current();
    uint32_t waited = 0;
    while (!windows.holdsFocus(window)) {
        if (waited >= timeoutMs) {
            windows.forceFocus(window);
            return windows.holdsFocus(window) ? TRUE : FALSE;
        }
        windows.pause(kLookEveryMs);
        waited += kLookEveryMs;
        if (waited % kAskAgainEveryMs == 0 && !windows.activate(window)) {
            return FALSE; // the window has gone
        }
    }
    return TRUE;
}

namespace qv::windows {

std::string captionOf(HWND window) {
    return current().caption(window);
}

std::optional<POINT> pickPoint(const PointerShape& cursor) {
    return current().pickPoint(cursor);
}

void Backend::pause(uint32_t milliseconds) {
    // The user's input to the program waits until the other program has acted: a command given now
    // would start over what is under way.
    qv::loop::runFor(milliseconds, qv::loop::kExcludeUserInput);
}

} // namespace qv::windows
