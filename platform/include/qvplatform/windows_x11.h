#pragma once
// Top-level windows of every program on the X display: found by caption or position, and activated.
// Their handles are tagged X window ids, never confused with the handles of the program's own windows
// (gdi.h), and stay valid for later calls for as long as the window exists.
#include <qvplatform/types.h>

#include <string>

// The top-level window whose caption (_NET_WM_NAME, else WM_NAME) is exactly caption, topmost first.
// Application windows are found inside a window manager's frames too; a window is found while it is
// shown or minimised. className, when given, must equal one part of its WM_CLASS; a null caption
// matches any caption. nullptr when there is none or no display.
HWND FindWindow(const char* className, const char* caption);
// The top-level window under a point of the screen (root-window pixels); nullptr over the desktop.
HWND WindowFromPoint(POINT point);
// Brings the window forward with the input focus: asks the window manager to activate it (which also
// restores a minimised window); without a window manager, raises it and sets the focus. FALSE when the
// window does not exist.
BOOL SetForegroundWindow(HWND window);
// Waits up to timeoutMs until the window, or a window inside it, holds the input focus. A window manager
// that has not given it the focus by then is overruled by setting the focus directly. TRUE when it holds.
BOOL WaitForWindowFocus(HWND window, DWORD timeoutMs);

namespace qv::x11 {
// The X window id behind a handle of these functions (0 for any other handle), and back.
unsigned long windowId(HWND window);
HWND handleOf(unsigned long windowId);
// The caption of a window of these functions in UTF-8 ("" when it has none or is gone).
std::string captionOf(HWND window);
} // namespace qv::x11
