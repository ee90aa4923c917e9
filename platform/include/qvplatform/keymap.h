#pragma once
// The keymap VkKeyScan asks: which key, unshifted or with Shift, types each character in the keyboard's
// current group. The display's (X11) when one opens, the in-memory one (keymap_memory.h) in tests; the
// US layout when there is neither.
#include <cstdint>

namespace qv::keyboard {

class Keymap {
public:
    virtual ~Keymap() = default;
    // VkKeyScan's answer for a printable character; -1 when no key gives it without AltGr.
    virtual int16_t keyScan(char32_t character) = 0;
    // Takes in every keymap change made up to now.
    virtual void sync() = 0;
};

// The keymap in use: the one set with setCurrentKeymap(), else the one of the display DISPLAY names
// (followed when DISPLAY or its server changes); nullptr when there is none.
Keymap* currentKeymap();
// Makes keymap current (not owned); nullptr returns to the display's.
void setCurrentKeymap(Keymap* keymap);

} // namespace qv::keyboard
