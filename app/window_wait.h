#pragma once
// The wait for the window a macro plays into. The program's windows stay painted and its timers run,
// but no command is handled: keyboard and mouse input is swallowed. F12 ends the wait, pressed on one of
// the program's windows or anywhere on the display (the program's windows may be minimised or not yet
// shown); a request to close one of its windows ends it too, and the request is left to the caller.
#include <qvplatform/types.h>

#include <functional>
#include <memory>

enum class WindowWaitEnd {
    Found,
    Stopped,        // F12
    CloseRequested, // a window of the program was asked to close
};

struct WindowWait {
    HWND window; // the window found, else nullptr
    WindowWaitEnd end;
};

// Asks find every 100 ms until it returns a window, F12 is pressed or a close is requested.
WindowWait WaitForWindowOrF12(const std::function<HWND()>& find);

// What keeps the program's windows from taking input during a wait and ends it on an F12 pressed or a
// close asked for in them (finish tells how), for as long as it lives. The window part sets its maker as
// it loads; a program without windows needs none.
class WindowWaitGuard {
public:
    virtual ~WindowWaitGuard() = default;
};
using WindowWaitGuardMaker = std::unique_ptr<WindowWaitGuard> (*)(std::function<void(WindowWaitEnd)> finish);
void SetWindowWaitGuard(WindowWaitGuardMaker maker);
