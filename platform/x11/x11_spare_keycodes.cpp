#include "x11/x11_spare_keycodes.h"

#include "keyboard/characters.h"

#include <qvplatform/keyboard.h>

#include <X11/Xlib.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>

namespace qv::keyboard {

X11SpareKeycodes::X11SpareKeycodes(Display* display, std::size_t poolSize) : m_display(display), m_poolSize(poolSize) {}

X11SpareKeycodes::~X11SpareKeycodes() {
    restore();
}

void X11SpareKeycodes::findSpareKeycodes() {
    m_searched = true;
    int minKeycode = 0;
    int maxKeycode = 0;
    XDisplayKeycodes(m_display, &minKeycode, &maxKeycode);
    int perKeycode = 0;
    KeySym* keysyms = XGetKeyboardMapping(m_display, KeyCode(minKeycode), maxKeycode - minKeycode + 1, &perKeycode);
    if (!keysyms) {
        return;
    }
    // From the top down: the low keycodes without keysyms are more likely to be real keys of some keyboard.
    for (int keycode = maxKeycode; keycode >= minKeycode && m_pool.size() < m_poolSize; --keycode) {
        const KeySym* row = keysyms + (keycode - minKeycode) * perKeycode;
        const bool empty = std::all_of(row, row + perKeycode, [](KeySym keysym) { return keysym == NoSymbol; });
        if (empty && !keyForXKeycode(unsigned(keycode))) {
            m_pool.push_back({unsigned(keycode), 0, 0});
        }
    }
    XFree(keysyms);
}

unsigned X11SpareKeycodes::bind(char32_t character) {
    const KeySym keysym = isPrintable(character) ? xkb_utf32_to_keysym(character) : NoSymbol;
    if (keysym == NoSymbol) {
        return 0;
    }
    if (!m_searched) {
        findSpareKeycodes();
    }
    if (m_pool.empty()) {
        return 0;
    }
    ++m_uses;
    for (Binding& binding : m_pool) {
        if (binding.character == character) {
            binding.lastUse = m_uses;
            return binding.keycode;
        }
    }
    // An unbound keycode has lastUse 0, so it is taken before any binding is recycled.
    Binding& binding = *std::min_element(m_pool.begin(), m_pool.end(),
                                         [](const Binding& a, const Binding& b) { return a.lastUse < b.lastUse; });
    // The same keysym on both levels, so a held Shift does not matter.
    KeySym keysyms[2] = {keysym, keysym};
    XChangeKeyboardMapping(m_display, int(binding.keycode), 2, keysyms, 1);
    XSync(m_display, False);
    binding.character = character;
    binding.lastUse = m_uses;
    return binding.keycode;
}

void X11SpareKeycodes::restore() {
    bool changed = false;
    for (Binding& binding : m_pool) {
        if (binding.character != 0) {
            KeySym none = NoSymbol;
            XChangeKeyboardMapping(m_display, int(binding.keycode), 1, &none, 1);
            binding.character = 0;
            binding.lastUse = 0;
            changed = true;
        }
    }
    if (changed) {
        XSync(m_display, False);
    }
}

} // namespace qv::keyboard
