#pragma once
// The keyboard: US virtual-key codes, PC set-1 scan codes, and the physical key table that maps them
// to Linux input codes and X keycodes (input code + 8).
#include <qvplatform/types.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// Low byte: virtual-key code; high byte: 1 Shift, 2 Ctrl, 4 Alt needed. -1 when no key of the current
// layout produces the character. Asks the X server's live keymap; the US layout without a display.
int16_t VkKeyScan(char16_t character);
// mapType 0: virtual-key code -> scan code; 1: scan code -> virtual-key code. 0 when unknown.
UINT MapVirtualKey(UINT code, UINT mapType);
// Sends one key event at once through the journal backend. flags bit 0 (KEYEVENTF_EXTENDEDKEY) marks an
// extended key, bit 1 (KEYEVENTF_KEYUP) a release.
void keybd_event(BYTE vk, BYTE scan, DWORD flags, uintptr_t extraInfo);
// The top bit is set when the key is down on the display now (pressed on any device or by any client).
int16_t GetAsyncKeyState(int virtualKey);
inline constexpr DWORD KEYEVENTF_EXTENDEDKEY = 0x0001;
inline constexpr DWORD KEYEVENTF_KEYUP = 0x0002;

// paramH bit 15 of a key event marks an extended key.
inline constexpr uint16_t kExtendedKeyFlag = 0x8000;

namespace qv::keyboard {

struct PhysicalKey {
    uint8_t vk;     // US virtual-key code
    uint8_t scan;   // set-1 scan code
    bool extended;  // the E0-prefixed variant
    uint16_t evdev; // Linux input code; X keycode = evdev + 8
};

// The key a key event (virtual-key code, scan code, extended flag) presses. The code and its extended
// flag choose the key; the scan code decides only where they are ambiguous (left and right modifiers,
// the two Enter keys). An event without the extended flag whose code names an arrow or editing key
// presses that key, not the numeric pad.
std::optional<PhysicalKey> keyForEvent(uint8_t vk, uint8_t scan, bool extended);
// The key behind an X keycode, for the recorder. The numeric pad's keys come with their NumLock-on codes
// (VK_NUMPAD0-9, VK_DECIMAL and the operators).
std::optional<PhysicalKey> keyForXKeycode(unsigned keycode);

// VkKeyScan's answers for the US layout, whatever the display has: the layout of scripts written for a
// fixed keyboard, and of tests.
int16_t usKeyScan(char16_t character);
// Makes VkKeyScan see every keymap change the server has made so far (one round trip). A keymap change
// is noticed without it too, but only once its notice has arrived; call it before typing a new script.
void refreshLayout();

// The keys of the physical key table that are down on the display now; none without a display.
std::vector<PhysicalKey> heldKeys();
// Test seam: where heldKeys() takes its answer from (empty: the display).
using HeldKeysSource = std::function<std::vector<PhysicalKey>()>;
void setHeldKeysSource(HeldKeysSource heldKeys);

} // namespace qv::keyboard
