#pragma once
// The windows backend of the X display: top-level windows (also inside a window manager's frames),
// _NET_WM_NAME and WM_NAME captions, _NET_ACTIVE_WINDOW activation and a root-window grab for the
// picker, on the shared connection (x11_display.h). Handles are X window ids tagged with bit 30.
#include <qvplatform/windows.h>

namespace qv::x11 {

// The backend that follows DISPLAY; without a display it finds nothing and activates nothing.
windows::Backend& x11Windows();
// The X window id behind a handle of this backend (0 for any other handle), and back.
unsigned long windowId(HWND window);
HWND handleOf(unsigned long windowId);

} // namespace qv::x11
