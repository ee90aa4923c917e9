#pragma once
// Turns a keystroke script into key codes: virtual-key codes, of which 16, 17 and 18 toggle Shift, Ctrl
// and Alt, and packets (kPacketKey followed by one UTF-16 code unit) for characters that no key of the
// layout produces, typed as the character itself.
#include "send_keys_result.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qv::keys {

inline constexpr std::size_t kMaxKeyCodes = 2048;
inline constexpr uint16_t kShiftToggle = 16;
inline constexpr uint16_t kCtrlToggle = 17;
inline constexpr uint16_t kAltToggle = 18;
inline constexpr uint16_t kPacketKey = 0xE7;

// Which key types a character, as VkKeyScan answers: low byte the virtual-key code, bit 8 Shift; -1 when
// the layout has no key for it.
using CharacterKeyLookup = int16_t (*)(char16_t character);

struct ParsedScript {
    SendKeysResult result = kSent;
    std::vector<uint16_t> codes; // complete only when result is kSent
    // After an error, the character (from 1) where the item that failed begins; 0 when parsed.
    std::size_t errorColumn = 0;
};

// Parses the whole script (UTF-8, see script_text.h); stops at the first error.
ParsedScript parseKeyScript(std::string_view script, CharacterKeyLookup lookup);

} // namespace qv::keys
