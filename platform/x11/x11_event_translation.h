#pragma once
// What the recorder makes of the device events the X server reports: the journal's EVENTMSG.
//   keys:    WM_KEYDOWN/WM_KEYUP, or WM_SYSKEYDOWN/WM_SYSKEYUP while Alt is held without Ctrl and for
//            F10; Alt released with no key pressed since it went down is a system key too (a tapped
//            Alt), as the keyboard reports it. paramL = vk | (scan << 8), paramH = repeat count 1 with
//            bit 15 for an extended key. A keycode that another client has bound to a character for
//            a moment (as `xdotool type` does for a character the layout lacks) types that character:
//            VK_PACKET (0xE7) with the UTF-16 unit in paramH, one event per unit.
//   buttons: 1 left 513/514, 2 middle 519/520, 3 right 516/517; paramL, paramH = root x, y.
//   motion:  512 with root x, y.
// The time is the server's time plus one offset, fixed when the recording starts.
#include <qvplatform/types.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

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

    // Appends the journal events of one X event: none for what the journal has no message for (wheel
    // and other buttons, a key that is neither a PC key nor bound to a character).
    void translate(const X11InputEvent& event, std::vector<EVENTMSG>& out);
    // The character a keycode types from now on (0: none), as the server's keymap was changed.
    void bindKeycode(unsigned keycode, char32_t character);

private:
    void translateKey(const X11InputEvent& event, std::vector<EVENTMSG>& out);

    uint32_t m_timeOffset;
    bool m_keySinceAlt = false;
    std::unordered_map<unsigned, char32_t> m_boundKeycodes;
    // What each bound keycode typed when it went down: its binding may be gone before its release.
    std::unordered_map<unsigned, char32_t> m_pressedCharacters;
};

} // namespace qv::journal
