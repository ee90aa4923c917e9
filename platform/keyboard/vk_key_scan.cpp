#include "x11/live_keymap.h"

#include <qvplatform/keyboard.h>

int16_t VkKeyScan(char16_t character) {
    using namespace qv::keyboard;
    // Enter, Tab and Backspace keep their keys on every layout.
    if (character < 0x20) {
        return usKeyScan(character);
    }
    LiveKeymap* keymap = LiveKeymap::instance();
    return keymap ? keymap->keyScan(character) : usKeyScan(character);
}

namespace qv::keyboard {

void refreshLayout() {
    if (LiveKeymap* keymap = LiveKeymap::instance()) {
        keymap->sync();
    }
}

} // namespace qv::keyboard
