#pragma once
// Windows of every program on the display: found by caption or position, their captions, activation and
// the input focus, and the pointer grab of a window picker. The calls go to the current windows backend:
// the display's (X11) when one opens, the in-memory one (windows_memory.h) in tests, else one that finds
// nothing. Their handles never clash with the handles of the program's own windows (gdi.h) and stay
// valid for later calls for as long as the window exists.
#include <qvplatform/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The top-level window whose caption is exactly caption, topmost first. Application windows are found
// inside a window manager's frames too; a window is found while it is shown or minimised. className, when
// given, must equal one part of its class; a null caption matches any caption. nullptr when there is none.
HWND FindWindow(const char* className, const char* caption);
// The window under a point of the screen: the deepest window there that has a caption (a child window of
// another program, such as a toolkit's button), else the top-level window; nullptr over the desktop.
HWND WindowFromPoint(POINT point);
// Asks for the window to become the active one with the input focus (which also restores a minimised
// window); without a window manager, raises it and sets the focus. FALSE when the window does not exist.
BOOL SetForegroundWindow(HWND window);
// Waits up to timeoutMs until the window, or a window inside it, holds the input focus, handling the
// program's events meanwhile (its windows stay painted, its timers run; the user's input to them waits). Asks again now
// and then; a window manager that has not given the focus by the end is overruled by setting it directly. TRUE when it
// holds.
BOOL WaitForWindowFocus(HWND window, DWORD timeoutMs);

namespace qv::windows {

// The caption of a window of these calls in UTF-8 ("" when it has none or is gone).
std::string captionOf(HWND window);

// A pointer shape: width x height pixels, 0xAARRGGBB row by row, and the point that clicks. Pixels with
// alpha of 128 or more are drawn, in black or white, whichever is nearer. Empty: the display's hand.
struct PointerShape {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<uint32_t> pixels;
};

// Takes the pointer and the keyboard of the whole display (whatever window is shown or minimised) with
// the given cursor until the left button is released: returns that point of the screen; nullopt when
// Escape or F12 was pressed or the pointer cannot be taken (another program holds it). Pointer and keyboard
// are always given back before it returns. The program's own events wait meanwhile.
std::optional<POINT> pickPoint(const PointerShape& cursor);

class Backend {
public:
    virtual ~Backend() = default;

    virtual HWND find(const char* className, const char* caption) = 0;
    virtual HWND fromPoint(POINT point) = 0;
    virtual std::string caption(HWND window) = 0;
    // Asks for the window to be activated; false when it does not exist.
    virtual bool activate(HWND window) = 0;
    virtual bool holdsFocus(HWND window) = 0;
    // Gives the window the focus directly, over the window manager's head.
    virtual void forceFocus(HWND window) = 0;
    // Lets up to milliseconds pass while another program acts (the program's events are handled, the
    // user's input to it waits).
    virtual void pause(uint32_t milliseconds);
    virtual std::optional<POINT> pickPoint(const PointerShape& cursor) = 0;
};

// Called once, on whatever thread found it, when the display's server has gone away (the connection is
// dead from then on). nullptr: nobody is told.
void setDisplayLostHandler(void (*handler)());

// The backend in use: the one set with setCurrent(), else the display's when one opens (following
// DISPLAY), else one that finds nothing.
Backend& current();
// Makes backend current (not owned); nullptr returns to the automatic choice.
void setCurrent(Backend* backend);

} // namespace qv::windows
