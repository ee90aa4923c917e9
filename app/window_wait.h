#pragma once
// The wait for the window a macro plays into. The program's windows stay painted and its timers run,
// but no command is handled: keyboard and mouse input and close requests are swallowed, and a press
// of F12 on one of its windows ends the wait.
#include <qvplatform/types.h>

#include <functional>

// Asks find every 100 ms until it returns a window (returned) or F12 is pressed (nullptr).
HWND WaitForWindowOrF12(const std::function<HWND()>& find);
