#include "keyboard/key_table.h"

#include <array>

namespace qv::keyboard {
namespace {

using enum KeyGroup;

// US virtual-key code, set-1 scan code, E0 prefix, Linux input code.
constexpr KeyRow kKeys[] = {
    {{0x1B, 0x01, false, 1}, Main},   // Esc
    {{0x70, 0x3B, false, 59}, Main},  // F1
    {{0x71, 0x3C, false, 60}, Main},  // F2
    {{0x72, 0x3D, false, 61}, Main},  // F3
    {{0x73, 0x3E, false, 62}, Main},  // F4
    {{0x74, 0x3F, false, 63}, Main},  // F5
    {{0x75, 0x40, false, 64}, Main},  // F6
    {{0x76, 0x41, false, 65}, Main},  // F7
    {{0x77, 0x42, false, 66}, Main},  // F8
    {{0x78, 0x43, false, 67}, Main},  // F9
    {{0x79, 0x44, false, 68}, Main},  // F10
    {{0x7A, 0x57, false, 87}, Main},  // F11
    {{0x7B, 0x58, false, 88}, Main},  // F12
    {{0x2C, 0x37, true, 99}, Main},   // Print Screen
    {{0x91, 0x46, false, 70}, Main},  // Scroll Lock
    {{0x13, 0x45, false, 119}, Main}, // Pause (sent as E1 1D 45; reported like the system does, unextended)
    {{0xC0, 0x29, false, 41}, Main},  // ` ~
    {{0x31, 0x02, false, 2}, Main},   // 1
    {{0x32, 0x03, false, 3}, Main},   // 2
    {{0x33, 0x04, false, 4}, Main},   // 3
    {{0x34, 0x05, false, 5}, Main},   // 4
    {{0x35, 0x06, false, 6}, Main},   // 5
    {{0x36, 0x07, false, 7}, Main},   // 6
    {{0x37, 0x08, false, 8}, Main},   // 7
    {{0x38, 0x09, false, 9}, Main},   // 8
    {{0x39, 0x0A, false, 10}, Main},  // 9
    {{0x30, 0x0B, false, 11}, Main},  // 0
    {{0xBD, 0x0C, false, 12}, Main},  // - _
    {{0xBB, 0x0D, false, 13}, Main},  // = +
    {{0x08, 0x0E, false, 14}, Main},  // Backspace
    {{0x09, 0x0F, false, 15}, Main},  // Tab
    {{0x51, 0x10, false, 16}, Main},  // Q
    {{0x57, 0x11, false, 17}, Main},  // W
    {{0x45, 0x12, false, 18}, Main},  // E
    {{0x52, 0x13, false, 19}, Main},  // R
    {{0x54, 0x14, false, 20}, Main},  // T
    {{0x59, 0x15, false, 21}, Main},  // Y
    {{0x55, 0x16, false, 22}, Main},  // U
    {{0x49, 0x17, false, 23}, Main},  // I
    {{0x4F, 0x18, false, 24}, Main},  // O
    {{0x50, 0x19, false, 25}, Main},  // P
    {{0xDB, 0x1A, false, 26}, Main},  // [ {
    {{0xDD, 0x1B, false, 27}, Main},  // ] }
    {{0xDC, 0x2B, false, 43}, Main},  // \ |
    {{0x14, 0x3A, false, 58}, Main},  // Caps Lock
    {{0x41, 0x1E, false, 30}, Main},  // A
    {{0x53, 0x1F, false, 31}, Main},  // S
    {{0x44, 0x20, false, 32}, Main},  // D
    {{0x46, 0x21, false, 33}, Main},  // F
    {{0x47, 0x22, false, 34}, Main},  // G
    {{0x48, 0x23, false, 35}, Main},  // H
    {{0x4A, 0x24, false, 36}, Main},  // J
    {{0x4B, 0x25, false, 37}, Main},  // K
    {{0x4C, 0x26, false, 38}, Main},  // L
    {{0xBA, 0x27, false, 39}, Main},  // ; :
    {{0xDE, 0x28, false, 40}, Main},  // ' "
    {{0x0D, 0x1C, false, 28}, Main},  // Enter
    {{0x10, 0x2A, false, 42}, Main},  // left Shift
    {{0x5A, 0x2C, false, 44}, Main},  // Z
    {{0x58, 0x2D, false, 45}, Main},  // X
    {{0x43, 0x2E, false, 46}, Main},  // C
    {{0x56, 0x2F, false, 47}, Main},  // V
    {{0x42, 0x30, false, 48}, Main},  // B
    {{0x4E, 0x31, false, 49}, Main},  // N
    {{0x4D, 0x32, false, 50}, Main},  // M
    {{0xBC, 0x33, false, 51}, Main},  // , <
    {{0xBE, 0x34, false, 52}, Main},  // . >
    {{0xBF, 0x35, false, 53}, Main},  // / ?
    {{0x10, 0x36, false, 54}, Main},  // right Shift
    {{0x11, 0x1D, false, 29}, Main},  // left Ctrl
    {{0x5B, 0x5B, true, 125}, Main},  // left Windows
    {{0x12, 0x38, false, 56}, Main},  // left Alt
    {{0x20, 0x39, false, 57}, Main},  // Space
    {{0x12, 0x38, true, 100}, Main},  // right Alt
    {{0x5C, 0x5C, true, 126}, Main},  // right Windows
    {{0x5D, 0x5D, true, 127}, Main},  // Menu
    {{0x11, 0x1D, true, 97}, Main},   // right Ctrl
    {{0x2D, 0x52, true, 110}, Main},  // Insert
    {{0x24, 0x47, true, 102}, Main},  // Home
    {{0x21, 0x49, true, 104}, Main},  // Page Up
    {{0x2E, 0x53, true, 111}, Main},  // Delete
    {{0x23, 0x4F, true, 107}, Main},  // End
    {{0x22, 0x51, true, 109}, Main},  // Page Down
    {{0x26, 0x48, true, 103}, Main},  // Up
    {{0x25, 0x4B, true, 105}, Main},  // Left
    {{0x28, 0x50, true, 108}, Main},  // Down
    {{0x27, 0x4D, true, 106}, Main},  // Right
    // The pad's keys carry their NumLock-on codes; its navigation meanings (NumLock off) belong to the
    // editing keys and arrows above, which is what those codes press.
    {{0x90, 0x45, true, 69}, Keypad},  // Num Lock (reported extended, like the system does)
    {{0x6F, 0x35, true, 98}, Keypad},  // pad /
    {{0x6A, 0x37, false, 55}, Keypad}, // pad *
    {{0x6D, 0x4A, false, 74}, Keypad}, // pad -
    {{0x67, 0x47, false, 71}, Keypad}, // pad 7
    {{0x68, 0x48, false, 72}, Keypad}, // pad 8
    {{0x69, 0x49, false, 73}, Keypad}, // pad 9
    {{0x6B, 0x4E, false, 78}, Keypad}, // pad +
    {{0x64, 0x4B, false, 75}, Keypad}, // pad 4
    {{0x65, 0x4C, false, 76}, Keypad}, // pad 5
    {{0x66, 0x4D, false, 77}, Keypad}, // pad 6
    {{0x61, 0x4F, false, 79}, Keypad}, // pad 1
    {{0x62, 0x50, false, 80}, Keypad}, // pad 2
    {{0x63, 0x51, false, 81}, Keypad}, // pad 3
    {{0x0D, 0x1C, true, 96}, Keypad},  // pad Enter
    {{0x60, 0x52, false, 82}, Keypad}, // pad 0
    {{0x6E, 0x53, false, 83}, Keypad}, // pad .
    {{0xE2, 0x56, false, 86}, Extra},  // the ISO key between left Shift and Z
    {{0xC1, 0x73, false, 89}, Extra},  // the Brazilian key beside right Shift
    {{0x7C, 0x64, false, 183}, Extra}, // F13
    {{0x7D, 0x65, false, 184}, Extra}, // F14
    {{0x7E, 0x66, false, 185}, Extra}, // F15
    {{0x7F, 0x67, false, 186}, Extra}, // F16
    {{0x80, 0x68, false, 187}, Extra}, // F17
    {{0x81, 0x69, false, 188}, Extra}, // F18
    {{0x82, 0x6A, false, 189}, Extra}, // F19
    {{0x83, 0x6B, false, 190}, Extra}, // F20
    {{0x84, 0x6C, false, 191}, Extra}, // F21
    {{0x85, 0x6D, false, 192}, Extra}, // F22
    {{0x86, 0x6E, false, 193}, Extra}, // F23
    {{0x87, 0x76, false, 194}, Extra}, // F24
    {{0xA6, 0x6A, true, 158}, Media},  // Browser Back
    {{0xA7, 0x69, true, 159}, Media},  // Browser Forward
    {{0xA8, 0x67, true, 173}, Media},  // Browser Refresh
    {{0xA9, 0x68, true, 128}, Media},  // Browser Stop
    {{0xAA, 0x65, true, 217}, Media},  // Browser Search
    {{0xAB, 0x66, true, 156}, Media},  // Browser Favorites
    {{0xAC, 0x32, true, 172}, Media},  // Browser Home
    {{0xAD, 0x20, true, 113}, Media},  // Volume Mute
    {{0xAE, 0x2E, true, 114}, Media},  // Volume Down
    {{0xAF, 0x30, true, 115}, Media},  // Volume Up
    {{0xB0, 0x19, true, 163}, Media},  // Next Track
    {{0xB1, 0x10, true, 165}, Media},  // Previous Track
    {{0xB2, 0x24, true, 166}, Media},  // Stop (media)
    {{0xB3, 0x22, true, 164}, Media},  // Play/Pause
    {{0xB4, 0x6C, true, 155}, Media},  // Mail
    {{0xB6, 0x6B, true, 157}, Media},  // My Computer (Launch Application 1)
    {{0xB7, 0x21, true, 140}, Media},  // Calculator (Launch Application 2)
};

// Codes that name one of the keys above by another code: the sided modifiers, Ctrl+Pause, and the
// pad's 5 with NumLock off.
struct Alias {
    uint8_t vk;
    uint8_t scan;
    bool extended;
};
constexpr std::array<std::pair<uint8_t, Alias>, 8> kAliases = {{
    {0xA0, {0x10, 0x2A, false}}, // left Shift
    {0xA1, {0x10, 0x36, false}}, // right Shift
    {0xA2, {0x11, 0x1D, false}}, // left Ctrl
    {0xA3, {0x11, 0x1D, true}},  // right Ctrl
    {0xA4, {0x12, 0x38, false}}, // left Alt
    {0xA5, {0x12, 0x38, true}},  // right Alt
    {0x03, {0x13, 0x45, false}}, // Ctrl+Pause
    {0x0C, {0x65, 0x4C, false}}, // Clear
}};

// The rows of each code in table order: at most two (a main key and its pad or right-hand twin). The
// player looks a key up for every event it plays.
static_assert(std::size(kKeys) <= 256);
struct RowsOfCode {
    std::array<uint8_t, 2> rows{};
    uint8_t count = 0;
};
constexpr auto kRowsByCode = [] {
    std::array<RowsOfCode, 256> index{};
    for (std::size_t row = 0; row < std::size(kKeys); ++row) {
        RowsOfCode& rows = index[kKeys[row].key.vk];
        rows.rows.at(rows.count++) = static_cast<uint8_t>(row); // a third row does not compile
    }
    return index;
}();

const KeyRow* byScan(uint8_t scan, bool extended) {
    for (const KeyRow& row : kKeys) {
        if (row.key.scan == scan && row.key.extended == extended) {
            return &row;
        }
    }
    return nullptr;
}

} // namespace

std::span<const KeyRow> keyTable() {
    return kKeys;
}

std::optional<PhysicalKey> keyForEvent(uint8_t vk, uint8_t scan, bool extended) {
    for (const auto& [alias, target] : kAliases) {
        if (vk == alias) {
            return byScan(target.scan, target.extended)->key;
        }
    }
    // Among the keys of this code the one that agrees best with scan code and flag; the first on a tie.
    const KeyRow* best = nullptr;
    int bestScore = -1;
    const RowsOfCode& rows = kRowsByCode[vk];
    for (uint8_t n = 0; n < rows.count; ++n) {
        const KeyRow& row = kKeys[rows.rows[n]];
        const int score = (row.key.scan == scan) + (row.key.extended == extended);
        if (score > bestScore) {
            best = &row;
            bestScore = score;
        }
    }
    if (!best) {
        best = byScan(scan, extended);
    }
    if (!best) {
        return std::nullopt;
    }
    return best->key;
}

std::optional<PhysicalKey> keyForXKeycode(unsigned keycode) {
    for (const KeyRow& row : kKeys) {
        if (row.key.evdev + 8u == keycode) {
            return row.key;
        }
    }
    return std::nullopt;
}

} // namespace qv::keyboard

UINT MapVirtualKey(UINT code, UINT mapType) {
    using namespace qv::keyboard;
    if (code == 0 || code > 0xFF) {
        return 0;
    }
    if (mapType == 0) {
        const auto key = keyForEvent(uint8_t(code), 0, false);
        return key ? key->scan : 0;
    }
    if (mapType == 1) {
        // A bare scan code is the unprefixed key; a code only prefixed keys have names that key.
        const KeyRow* row = byScan(uint8_t(code), false);
        if (!row) {
            row = byScan(uint8_t(code), true);
        }
        return row ? row->key.vk : 0;
    }
    return 0;
}
