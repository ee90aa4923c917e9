#pragma once
// What the recorder makes of the device events the X server reports: the journal's EVENTMSG.
//   keys:    WM_KEYDOWN/WM_KEYUP, or WM_SYSKEYDOWN/WM_SYSKEYUP while Alt is held without Ctrl and for
//            F10; Alt released with no key pressed since it went down is a system key too (a tapped
//            Alt), as the keyboard reports it. paramL = vk | (scan << 8), paramH = repeat count 1 with
//            bit 15 for an extended key.
//   buttons: 1 left 513/514, 2 middle 519/520, 3 right 516/517; paramL, paramH = root x, y.
//   motion:  512 with root x, y.
// The time is the server's time plus one offset, fixed when the recording starts.
#include <qvplatform/types.h>

#include <cstdint>
#include <optional>

namespace qv::journal {

// An X device event, as the protocol carries it.
struct X11InputEvent {
    enum Type { KeyPress = 2, KeyRelease = 3, ButtonPress = 4, ButtonRelease = 5, Motion = 6 };
    int type;
    unsigned detail; // keycode or button
    int rootX;
    int rootY;
    unsigned state; // modifiers before the event: 4 Control, 8 Mod1 (Alt)
    uint32_t time;  // server milliseconds
};

class X11EventTranslator {
public:
    explicit X11EventTranslator(uint32_t timeOffset = 0) : m_timeOffset(timeOffset) {}

    // nullopt for events the journal has no message for (an unknown key, wheel and other buttons).
    std::optional<EVENTMSG> translate(const X11InputEvent& event);

private:
    std::optional<EVENTMSG> translateKey(const X11InputEvent& event);

    uint32_t m_timeOffset;
    bool m_keySinceAlt = false;
};

} // namespace qv::journal
