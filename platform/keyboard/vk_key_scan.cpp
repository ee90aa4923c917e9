#include <qvplatform/keyboard.h>
#include <qvplatform/keymap.h>

int16_t VkKeyScan(char16_t character) {
    using namespace qv::keyboard;
    // Enter, Tab and Backspace keep their keys on every layout.
    if (character < 0x20) {
        return usKeyScan(character);
    }
    Keymap* keymap = currentKeymap();
    return keymap ? keymap->keyScan(character) : usKeyScan(character);
}

namespace qv::keyboard {

void refreshLayout() {
    if (Keymap* keymap = currentKeymap()) {
        keymap->sync();
    }
}

} // namespace qv::keyboard
