#pragma once
// Typing a character that no key of the layout gives: its keysym is bound to a spare keycode (one
// without keysyms, outside the physical key table), as xdotool does, and the keymap is given back once
// the typing is over. Bindings are kept while typing, so text that repeats characters changes the
// keymap once per character.
//
// A client learns of a change from the notice that the server queues for it ahead of every later key
// event, but it may look a key event up later than it reads it, in whatever the keymap holds by then
// (Xlib and GTK fetch changed keys when they next look one up; a busy client reads late). So a keycode
// whose key event may still be unread is never bound anew: a binding is recycled only once its key has
// been up for kReuseAfterMs, and the caller waits until then. After each change the new binding waits
// kSettleMs before its first key event: every change costs each client a keymap fetch, and without this
// pace a client falls ever further behind (then no fixed kReuseAfterMs would hold); with it, Qt, xterm
// and GTK keep up even beside a busy processor. A client starved of processor time for longer than
// kReuseAfterMs can still read a recycled keycode with its new binding: nothing here sees how far a
// client has read.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

typedef struct _XDisplay Display;

namespace qv::keyboard {

class X11SpareKeycodes {
public:
    static constexpr uint32_t kSettleMs = 4;
    static constexpr uint32_t kReuseAfterMs = 100;

    struct Key {
        unsigned keycode = 0; // 0: the character cannot be typed (no character, or no spare keycode)
        uint32_t waitMs = 0;  // above 0: not yet; ask again after this many milliseconds
    };

    // poolSize: how many spare keycodes it may take at most; 0 takes every one the keymap has.
    explicit X11SpareKeycodes(Display* display, std::size_t poolSize = 0);
    // Restores the keymap; destroy it before the display is closed.
    ~X11SpareKeycodes();
    X11SpareKeycodes(const X11SpareKeycodes&) = delete;
    X11SpareKeycodes& operator=(const X11SpareKeycodes&) = delete;

    // The keycode that types character, with or without Shift, at tick now: bound now if it is not yet
    // (the request is sent; the server takes it before any key event sent after it on the display).
    Key keyFor(char32_t character, uint32_t now);
    // The keycode bound to character; 0 when none.
    unsigned boundKeycode(char32_t character) const;
    // Notes a key event sent on a keycode from keyFor at tick now.
    void sent(unsigned keycode, bool press, uint32_t now);
    // Milliseconds from now until restore() takes no binding whose key event may still be unread.
    uint32_t restoreWait(uint32_t now) const;
    // Empties every borrowed keycode again.
    void restore();

private:
    struct Binding {
        unsigned keycode;
        char32_t character = 0; // 0 while unbound
        uint32_t lastSent = 0;  // tick of its last key event
        uint32_t boundAt = 0;   // tick of its binding
        bool down = false;
    };
    void findSpareKeycodes();
    const Binding* find(char32_t character) const;
    Binding* find(char32_t character) { return const_cast<Binding*>(std::as_const(*this).find(character)); }
    // The binding to take for a new character, or nullptr when every one is still in use.
    Binding* recyclable(uint32_t now);
    static uint32_t age(const Binding& binding, uint32_t now) { return now - binding.lastSent; }

    Display* m_display;
    std::size_t m_poolSize;
    bool m_searched = false;
    std::vector<Binding> m_pool;
};

} // namespace qv::keyboard
