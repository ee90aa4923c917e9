#pragma once
// The names a braced key of a keystroke script may use, in their lookup order: the sender looks names
// up in it, the program's notation help lists it.
#include <array>
#include <cstdint>

namespace qv::keys {

struct KeyName {
    const char* name;
    uint8_t virtualKey;
};

// BREAK shares its code with the Ctrl toggle: the first BREAK of a script presses Ctrl, the next one
// releases it.
inline constexpr std::array<KeyName, 41> kKeyNames = {{
    {"CAPSLOCK", 20}, {"NUMLOCK", 144}, {"SCROLLOCK", 145}, {"ESCAPE", 27}, {"ESC", 27},    {"ENTER", 13},
    {"HELP", 47},     {"PRTSC", 44},    {"TAB", 9},         {"BREAK", 17},  {"CLEAR", 12},  {"BACKSPACE", 8},
    {"BS", 8},        {"BKSP", 8},      {"DELETE", 46},     {"DEL", 46},    {"INSERT", 45}, {"LEFT", 37},
    {"RIGHT", 39},    {"UP", 38},       {"DOWN", 40},       {"PGUP", 33},   {"PGDN", 34},   {"HOME", 36},
    {"END", 35},      {"F1", 112},      {"F2", 113},        {"F3", 114},    {"F4", 115},    {"F5", 116},
    {"F6", 117},      {"F7", 118},      {"F8", 119},        {"F9", 120},    {"F10", 121},   {"F11", 122},
    {"F12", 123},     {"F13", 124},     {"F14", 125},       {"F15", 126},   {"F16", 127},
}};

} // namespace qv::keys
