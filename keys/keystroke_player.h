#pragma once
// Turns key codes into the key events a journal playback hands out: modifier toggles press or release
// their modifier, every other code is a press followed by its release, and the system-key flag follows
// the keyboard (set while Alt is held without Ctrl; an Alt tapped alone releases as a system key).
#include <cstdint>
#include <optional>
#include <vector>

namespace qv::keys {

struct KeyEvent {
    uint8_t virtualKey = 0;
    bool up = false;
    bool systemKey = false;
    uint16_t character = 0; // the UTF-16 code unit of a packet, typed as itself; 0 otherwise
};

class KeystrokePlayer {
public:
    // Starts over on codes with every modifier released.
    void start(std::vector<uint16_t> codes);
    // The next event; nullopt when the codes are all played.
    std::optional<KeyEvent> next();

private:
    std::vector<uint16_t> m_codes;
    std::size_t m_read = 0;
    uint16_t m_lastCode = 0;
    uint16_t m_lastCharacter = 0;
    bool m_releasePending = false;
    bool m_shift = false;
    bool m_ctrl = false;
    bool m_alt = false;
    bool m_keySinceAlt = false;
};

} // namespace qv::keys
