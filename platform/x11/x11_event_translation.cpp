#include "x11/x11_event_translation.h"

#include <qvplatform/keyboard.h>

#include <algorithm>

namespace qv::journal {
namespace {

constexpr unsigned kControlMask = 4;
constexpr unsigned kAltMask = 8;

uint16_t coordinate(int value) {
    return static_cast<uint16_t>(std::clamp(value, 0, 0xFFFF));
}

} // namespace

std::optional<EVENTMSG> X11EventTranslator::translate(const X11InputEvent& event) {
    const uint32_t time = event.time + m_timeOffset;
    const uint16_t x = coordinate(event.rootX);
    const uint16_t y = coordinate(event.rootY);
    switch (event.type) {
    case X11InputEvent::KeyPress:
    case X11InputEvent::KeyRelease:
        return translateKey(event);
    case X11InputEvent::Motion:
        return EVENTMSG{WM_MOUSEMOVE, x, y, time};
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
            return std::nullopt;
        }
        return EVENTMSG{static_cast<uint16_t>(message), x, y, time};
    }
    default:
        return std::nullopt;
    }
}

std::optional<EVENTMSG> X11EventTranslator::translateKey(const X11InputEvent& event) {
    const auto key = keyboard::keyForXKeycode(event.detail);
    if (!key) {
        return std::nullopt;
    }
    const bool press = event.type == X11InputEvent::KeyPress;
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
    return EVENTMSG{static_cast<uint16_t>(message), static_cast<uint16_t>(key->vk | (key->scan << 8)), paramH,
                    event.time + m_timeOffset};
}

} // namespace qv::journal
