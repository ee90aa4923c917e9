#include "x11/x11_event_translation.h"

#include <qvplatform/keyboard.h>

#include <algorithm>

namespace qv::journal {
namespace {

constexpr unsigned kControlMask = 4;
constexpr unsigned kAltMask = 8;

constexpr uint16_t kVkPacket = 0xE7;

uint16_t coordinate(int value) {
    return static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF));
}

// A character as the keystroke player types it: one VK_PACKET event per UTF-16 unit.
void typeCharacter(char32_t character, bool press, uint32_t time, std::vector<EVENTMSG>& out) {
    const auto message = static_cast<uint16_t>(press ? WM_KEYDOWN : WM_KEYUP);
    if (character < 0x10000) {
        out.push_back(EVENTMSG{message, kVkPacket, static_cast<uint16_t>(character), time});
        return;
    }
    const char32_t offset = character - 0x10000;
    out.push_back(EVENTMSG{message, kVkPacket, static_cast<uint16_t>(0xD800 + (offset >> 10)), time});
    out.push_back(EVENTMSG{message, kVkPacket, static_cast<uint16_t>(0xDC00 + (offset & 0x3FF)), time});
}

} // namespace

void X11EventTranslator::translate(const X11InputEvent& event, std::vector<EVENTMSG>& out) {
    const uint32_t time = event.time + m_timeOffset;
    const uint16_t x = coordinate(event.rootX);
    const uint16_t y = coordinate(event.rootY);
    switch (event.type) {
    case X11InputEvent::KeyPress:
    case X11InputEvent::KeyRelease:
        translateKey(event, out);
        return;
    case X11InputEvent::Motion:
        out.push_back(EVENTMSG{WM_MOUSEMOVE, x, y, time});
        return;
    case X11InputEvent::ButtonPress:
    case X11InputEvent::ButtonRelease: {
        const bool press = event.type == X11InputEvent::ButtonPress;
        UINT message = 0;
        switch (event.detail) {
        case 1:
            message = press ? WM_LBUTTONDOWN : WM_LBUTTONUP;
            break;
        case 2:
            message = press ? WM_MBUTTONDOWN : WM_MBUTTONUP;
            break;
        case 3:
            message = press ? WM_RBUTTONDOWN : WM_RBUTTONUP;
            break;
        default:
            return;
        }
        out.push_back(EVENTMSG{static_cast<uint16_t>(message), x, y, time});
        return;
    }
    default:
        return;
    }
}

void X11EventTranslator::bindKeycode(unsigned keycode, char32_t character) {
    if (character == 0) {
        m_boundKeycodes.erase(keycode);
    } else {
        m_boundKeycodes[keycode] = character;
    }
}

void X11EventTranslator::translateKey(const X11InputEvent& event, std::vector<EVENTMSG>& out) {
    const bool press = event.type == X11InputEvent::KeyPress;
    const auto key = keyboard::keyForXKeycode(event.detail);
    if (!key) {
        const auto bound = m_boundKeycodes.find(event.detail);
        if (press && bound != m_boundKeycodes.end()) {
            m_pressedCharacters[event.detail] = bound->second;
            typeCharacter(bound->second, true, event.time + m_timeOffset, out);
        } else if (const auto pressed = m_pressedCharacters.find(event.detail);
                   !press && pressed != m_pressedCharacters.end()) {
            typeCharacter(pressed->second, false, event.time + m_timeOffset, out);
            m_pressedCharacters.erase(pressed);
        }
        return;
    }
    const bool ctrl = (event.state & kControlMask) != 0;
    const bool altHeld = (event.state & kAltMask) != 0;
    bool system = !ctrl && (altHeld || key->vk == VK_F10);
    if (key->vk == VK_MENU) {
        if (press) {
            m_keySinceAlt = false;
            system = !ctrl;
        } else {
            system = !ctrl && !m_keySinceAlt;
        }
    } else if (press) {
        m_keySinceAlt = true;
    }
    const UINT message = press ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    const uint16_t paramH = static_cast<uint16_t>(1u | (key->extended ? kExtendedKeyFlag : 0u));
    out.push_back(EVENTMSG{static_cast<uint16_t>(message), static_cast<uint16_t>(key->vk | (key->scan << 8)), paramH,
                           event.time + m_timeOffset});
}

} // namespace qv::journal
