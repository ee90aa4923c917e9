#pragma once
// Typing a character that no key of the layout gives: its keysym is bound for the moment to a spare
// keycode (one without keysyms, outside the physical key table), as xdotool does, and the keymap is
// given back afterwards. A small pool of such keycodes is kept bound, so text that repeats characters
// changes the keymap once per character; when the pool is full the binding used longest ago is
// recycled.
#include <cstddef>
#include <vector>

typedef struct _XDisplay Display;

namespace qv::keyboard {

class X11SpareKeycodes {
public:
    explicit X11SpareKeycodes(Display* display, std::size_t poolSize = 8);
    // Restores the keymap; destroy it before the display is closed.
    ~X11SpareKeycodes();
    X11SpareKeycodes(const X11SpareKeycodes&) = delete;
    X11SpareKeycodes& operator=(const X11SpareKeycodes&) = delete;

    // The keycode that types character, with or without Shift, bound now if it is not yet. The server
    // has the new mapping when this returns, so a key event sent next on the same display types the
    // character. 0 for a control character or no character, or when the keymap has no spare keycode.
    unsigned bind(char32_t character);
    // Empties every borrowed keycode again. Clients read a changed mapping when they handle the key
    // event, so call it once the typing is over rather than between keys.
    void restore();

private:
    struct Binding {
        unsigned keycode;
        char32_t character; // 0 while unbound
        unsigned long lastUse;
    };
    void findSpareKeycodes();

    Display* m_display;
    std::size_t m_poolSize;
    bool m_searched = false;
    unsigned long m_uses = 0;
    std::vector<Binding> m_pool;
};

} // namespace qv::keyboard
