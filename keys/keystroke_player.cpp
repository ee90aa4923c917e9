#include "keystroke_player.h"

#include "key_script_parser.h"

namespace qv::keys {
namespace {

bool isModifierToggle(uint16_t code) {
    return code == kShiftToggle || code == kCtrlToggle || code == kAltToggle;
}

} // namespace

void KeystrokePlayer::start(std::vector<uint16_t> codes) {
    *this = KeystrokePlayer();
    m_codes = std::move(codes);
}

std::optional<KeyEvent> KeystrokePlayer::next() {
    KeyEvent event;
    if (m_lastCode != 0 && !isModifierToggle(m_lastCode) && m_releasePending) {
        event = {uint8_t(m_lastCode), true, m_alt && !m_ctrl, m_lastCharacter};
        m_lastCode = 0;
        m_keySinceAlt = true;
        return event;
    }
    if (m_read >= m_codes.size()) {
        return std::nullopt;
    }
    const uint16_t code = m_codes[m_read++];
    m_lastCode = code;
    m_lastCharacter = 0;
    event.virtualKey = uint8_t(code);
    if (isModifierToggle(code)) {
        bool& pressed = code == kShiftToggle ? m_shift : code == kCtrlToggle ? m_ctrl : m_alt;
        pressed = !pressed;
        event.up = !pressed;
        if (code == kAltToggle && pressed) {
            m_keySinceAlt = false;
        }
    } else {
        if (code == kPacketKey && m_read < m_codes.size()) {
            m_lastCharacter = m_codes[m_read++];
        }
        event.character = m_lastCharacter;
        m_releasePending = true;
        m_keySinceAlt = true;
    }
    const bool altReleased = code == kAltToggle && !m_alt;
    event.systemKey = altReleased ? !m_keySinceAlt && !m_ctrl : m_alt && !m_ctrl;
    return event;
}

} // namespace qv::keys
