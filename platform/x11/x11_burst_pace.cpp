#include "x11/x11_burst_pace.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xlib.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h> // xcb_poll_for_reply

#include <cstdlib>

// After the standard headers: Xlibint.h defines min and max as macros.
#include <X11/Xlibint.h> // _XSend: Xlib's requests out without reading what came back

namespace qv::journal {

X11BurstPace::X11BurstPace(Display* display) : m_display(display) {}

X11BurstPace::~X11BurstPace() {
    burstOver();
}

bool X11BurstPace::ready() {
    if (m_markers.size() < 2) {
        return true;
    }
    void* reply = nullptr;
    xcb_generic_error_t* error = nullptr;
    if (xcb_poll_for_reply(XGetXCBConnection(m_display), m_markers.front(), &reply, &error) == 0) {
        return false;
    }
    std::free(reply);
    std::free(error);
    m_markers.pop_front();
    return true;
}

void X11BurstPace::turnQueued() {
    // Xlib hands its own queued requests over first, so the marker follows the turn.
    m_markers.push_back(xcb_get_input_focus(XGetXCBConnection(m_display)).sequence);
    XFlush(m_display);
}

void X11BurstPace::burstOver(bool readBack) {
    for (const unsigned marker : m_markers) {
        xcb_discard_reply(XGetXCBConnection(m_display), marker);
    }
    m_markers.clear();
    if (readBack) {
        XFlush(m_display);
        return;
    }
    // XFlush reads the socket after the write, for every event played: here the next turn reads it.
    LockDisplay(m_display);
    _XSend(m_display, nullptr, 0);
    UnlockDisplay(m_display);
}

} // namespace qv::journal
