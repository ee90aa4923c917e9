// Chooses the keymap: the one a caller set, else the display's.
#include "keyboard/keymap_choice.h"
#include "x11/live_keymap.h"

namespace qv::keyboard {
namespace {

Keymap* s_explicit = nullptr;

} // namespace

Keymap* currentKeymap() {
    return s_explicit ? s_explicit : LiveKeymap::instance();
}

void setCurrentKeymap(Keymap* keymap) {
    s_explicit = keymap;
}

Keymap* explicitKeymap() {
    return s_explicit;
}

} // namespace qv::keyboard
