// Which keys are down now: the display's answer, or a test's.
#include "x11/x11_held_keys.h"

#include <qvplatform/keyboard.h>

#include <algorithm>

namespace qv::keyboard {
namespace {

HeldKeysSource& source() {
    static HeldKeysSource given;
    return given;
}

} // namespace

std::vector<PhysicalKey> heldKeys() {
    if (source()) {
        return source()();
    }
    std::vector<PhysicalKey> held;
    for (const unsigned keycode : x11::keycodesDown()) {
        if (const auto key = keyForXKeycode(keycode)) {
            held.push_back(*key);
        }
    }
    return held;
}

void setHeldKeysSource(HeldKeysSource heldKeys) {
    source() = std::move(heldKeys);
}

} // namespace qv::keyboard

int16_t GetAsyncKeyState(int virtualKey) {
    const std::vector<qv::keyboard::PhysicalKey> held = qv::keyboard::heldKeys();
    const bool down = std::any_of(held.begin(), held.end(), [&](const auto& key) { return key.vk == virtualKey; });
    return down ? int16_t(0x8000) : 0;
}
