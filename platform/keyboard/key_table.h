#pragma once
// The rows of the physical key table and where each key sits on the keyboard.
#include <qvplatform/keyboard.h>

#include <span>

namespace qv::keyboard {

enum class KeyGroup {
    Main,   // the typing keys, function keys, editing keys and arrows of the 104-key keyboard
    Keypad, // the numeric pad, read with NumLock on
    Extra,  // keys of other keyboards: the ISO key beside left Shift, the Brazilian key, F13-F24
    Media,  // the media and browser keys of multimedia keyboards (E0-prefixed, no character)
};

struct KeyRow {
    PhysicalKey key;
    KeyGroup group;
};

// Every key once, the main keys first.
std::span<const KeyRow> keyTable();

} // namespace qv::keyboard
