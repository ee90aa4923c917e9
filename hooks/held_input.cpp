#include "held_input.h"

#include <qvplatform/keyboard.h>
#include <qvplatform/types.h>

#include <algorithm>

namespace qv::hooks {
namespace {

// A character typed through a borrowed keycode (VK_PACKET) is told apart by the character it types.
constexpr uint8_t kVkPacket = 0xE7;

bool isKeyPress(uint16_t message) {
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}
bool isKeyRelease(uint16_t message) {
    return message == WM_KEYUP || message == WM_SYSKEYUP;
}
bool isMouse(uint16_t message) {
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}
// The down message of a button's up message, or 0.
uint16_t downOf(uint16_t up) {
    switch (up) {
    case WM_LBUTTONUP:
        return WM_LBUTTONDOWN;
    case WM_RBUTTONUP:
        return WM_RBUTTONDOWN;
    case WM_MBUTTONUP:
        return WM_MBUTTONDOWN;
    default:
        return 0;
    }
}

bool sameKey(const EventRecord& a, const EventRecord& b) {
    if ((a.paramL & 0xFF) == kVkPacket) {
        return a.paramL == b.paramL && a.paramH == b.paramH;
    }
    return a.paramL == b.paramL && (a.paramH & kExtendedKeyFlag) == (b.paramH & kExtendedKeyFlag);
}

} // namespace

void HeldInput::taken(const EventRecord& event) {
    if (isKeyPress(event.message) || isKeyRelease(event.message)) {
        std::erase_if(m_keys, [&](const EventRecord& held) { return sameKey(held, event); });
        if (isKeyPress(event.message)) {
            m_keys.push_back(event);
        }
        return;
    }
    if (!isMouse(event.message)) {
        return;
    }
    m_pointer = event;
    const uint16_t message = event.message;
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN) {
        if (std::find(m_buttons.begin(), m_buttons.end(), message) == m_buttons.end()) {
            m_buttons.push_back(message);
        }
    } else if (const uint16_t down = downOf(message)) {
        std::erase(m_buttons, down);
    }
}

// The keys first, as they went down (modifiers usually before what they modify), then the buttons
// where the pointer was last put, so that a drag goes on from where it had got to.
void HeldInput::resume() {
    m_presses = m_keys;
    for (const uint16_t button : m_buttons) {
        m_presses.push_back(EventRecord{button, m_pointer.paramL, m_pointer.paramH, 0});
    }
    m_nextPress = 0;
}

void HeldInput::clear() {
    *this = HeldInput();
}

} // namespace qv::hooks
