// The physical key table: which key an event presses, the keys behind X keycodes, MapVirtualKey.
#include "../../platform/keyboard/key_table.h"

#include <qvplatform/keyboard.h>
#include <qvplatform/user.h>

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <utility>

namespace {

using qv::keyboard::keyForEvent;
using qv::keyboard::keyForXKeycode;
using qv::keyboard::KeyGroup;
using qv::keyboard::KeyRow;
using qv::keyboard::keyTable;
using qv::keyboard::PhysicalKey;

struct EventCase {
    const char* name;
    uint8_t vk;
    uint8_t scan;
    bool extended;
    uint16_t evdev; // the key expected (Linux input code)
};

void PrintTo(const EventCase& c, std::ostream* os) {
    *os << c.name;
}

class KeyForEvent : public testing::TestWithParam<EventCase> {};

TEST_P(KeyForEvent, PressesTheExpectedKey) {
    const EventCase& c = GetParam();
    const auto key = keyForEvent(c.vk, c.scan, c.extended);
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->evdev, c.evdev);
}

// The keystroke player sends no extended flag and the scan code MapVirtualKey gives, which the
// editing keys and arrows share with the pad: the code alone must pick the editing key.
INSTANTIATE_TEST_SUITE_P(
    EditingKeysWithoutExtendedFlag, KeyForEvent,
    testing::Values(EventCase{"Insert", 0x2D, 0x52, false, 110}, EventCase{"Delete", 0x2E, 0x53, false, 111},
                    EventCase{"Home", 0x24, 0x47, false, 102}, EventCase{"End", 0x23, 0x4F, false, 107},
                    EventCase{"PageUp", 0x21, 0x49, false, 104}, EventCase{"PageDown", 0x22, 0x51, false, 109},
                    EventCase{"Left", 0x25, 0x4B, false, 105}, EventCase{"Right", 0x27, 0x4D, false, 106},
                    EventCase{"Up", 0x26, 0x48, false, 103}, EventCase{"Down", 0x28, 0x50, false, 108},
                    EventCase{"DownExtended", 0x28, 0x50, true, 108}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    KeypadKeysByTheirOwnCodes, KeyForEvent,
    testing::Values(EventCase{"Pad0", 0x60, 0x52, false, 82}, EventCase{"Pad1", 0x61, 0x4F, false, 79},
                    EventCase{"Pad2", 0x62, 0x50, false, 80}, EventCase{"Pad3", 0x63, 0x51, false, 81},
                    EventCase{"Pad4", 0x64, 0x4B, false, 75}, EventCase{"Pad5", 0x65, 0x4C, false, 76},
                    EventCase{"Pad6", 0x66, 0x4D, false, 77}, EventCase{"Pad7", 0x67, 0x47, false, 71},
                    EventCase{"Pad8", 0x68, 0x48, false, 72}, EventCase{"Pad9", 0x69, 0x49, false, 73},
                    EventCase{"PadDecimal", 0x6E, 0x53, false, 83}, EventCase{"PadDivide", 0x6F, 0x35, true, 98},
                    EventCase{"PadDivideUnflagged", 0x6F, 0x35, false, 98},
                    EventCase{"PadClear", 0x0C, 0x4C, false, 76}),
    [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(
    SidedKeysByScanCodeAndFlag, KeyForEvent,
    testing::Values(EventCase{"ShiftLeft", 0x10, 0x2A, false, 42}, EventCase{"ShiftRight", 0x10, 0x36, false, 54},
                    EventCase{"ShiftNoScan", 0x10, 0x00, false, 42}, EventCase{"CtrlLeft", 0x11, 0x1D, false, 29},
                    EventCase{"CtrlRight", 0x11, 0x1D, true, 97}, EventCase{"CtrlRightNoScan", 0x11, 0x00, true, 97},
                    EventCase{"AltLeft", 0x12, 0x38, false, 56}, EventCase{"AltRight", 0x12, 0x38, true, 100},
                    EventCase{"EnterMain", 0x0D, 0x1C, false, 28}, EventCase{"EnterPad", 0x0D, 0x1C, true, 96},
                    EventCase{"EnterNoScan", 0x0D, 0x00, false, 28}, EventCase{"LShiftCode", 0xA0, 0x00, false, 42},
                    EventCase{"RShiftCode", 0xA1, 0x00, false, 54}, EventCase{"LCtrlCode", 0xA2, 0x00, true, 29},
                    EventCase{"RCtrlCode", 0xA3, 0x00, false, 97}, EventCase{"LAltCode", 0xA4, 0x00, false, 56},
                    EventCase{"RAltCode", 0xA5, 0x00, false, 100}),
    [](const auto& info) { return std::string(info.param.name); });

// The scan code decides only when the code names no key.
INSTANTIATE_TEST_SUITE_P(CodeBeforeScanCode, KeyForEvent,
                         testing::Values(EventCase{"LetterWithForeignScan", 0x41, 0x50, true, 30},
                                         EventCase{"UnknownCodePad2", 0x00, 0x50, false, 80},
                                         EventCase{"UnknownCodeDown", 0x00, 0x50, true, 108},
                                         EventCase{"UnknownCodeNumLock", 0xFF, 0x45, true, 69},
                                         EventCase{"UnknownCodePause", 0xFF, 0x45, false, 119},
                                         EventCase{"CtrlPause", 0x03, 0x46, true, 119}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyForEvent, NoKeyForAnUnknownCodeAndScanCode) {
    EXPECT_FALSE(keyForEvent(0x2F, 0x00, false)); // Help: no such key on a PC keyboard
    EXPECT_FALSE(keyForEvent(0x00, 0x00, false));
    EXPECT_FALSE(keyForEvent(0xFF, 0x7F, true));
}

// The keystroke player's {DOWN}, {INS}, ...: the code, the scan code MapVirtualKey gives for it (the
// one the pad key shares) and no extended flag. It presses the key a recorded arrow or editing key
// presses, never the pad key of that scan code.
TEST(KeyForEvent, EditingKeysAsTheKeystrokePlayerSendsThemAreNotThePad) {
    for (const uint8_t vk :
         {VK_INSERT, VK_DELETE, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}) {
        SCOPED_TRACE(testing::Message() << "code " << int{vk});
        const auto scan = static_cast<uint8_t>(MapVirtualKey(vk, 0));
        const auto sent = keyForEvent(vk, scan, false);
        const auto recorded = keyForEvent(vk, scan, true);
        const auto pad = keyForEvent(0, scan, false);
        ASSERT_TRUE(sent && recorded && pad);
        EXPECT_TRUE(recorded->extended);
        EXPECT_EQ(sent->evdev, recorded->evdev);
        EXPECT_NE(sent->evdev, pad->evdev);
    }
}

TEST(KeyTable, EveryKeyOnceAndReachedByItsOwnEvent) {
    std::set<uint16_t> evdevCodes;
    std::set<std::pair<uint8_t, bool>> scanCodes;
    int pcKeys = 0;
    for (const KeyRow& row : keyTable()) {
        const auto& key = row.key;
        SCOPED_TRACE(testing::Message() << "input code " << key.evdev);
        EXPECT_TRUE(evdevCodes.insert(key.evdev).second);
        EXPECT_TRUE(scanCodes.insert({key.scan, key.extended}).second);
        pcKeys += row.group == KeyGroup::Main || row.group == KeyGroup::Keypad;

        const auto pressed = keyForEvent(key.vk, key.scan, key.extended);
        ASSERT_TRUE(pressed);
        EXPECT_EQ(pressed->evdev, key.evdev);

        const auto recorded = keyForXKeycode(key.evdev + 8u);
        ASSERT_TRUE(recorded);
        EXPECT_EQ(recorded->vk, key.vk);
        EXPECT_EQ(recorded->scan, key.scan);
        EXPECT_EQ(recorded->extended, key.extended);
    }
    EXPECT_EQ(pcKeys, 104);
}

TEST(KeyForXKeycode, RecordsThePadWithNumLockCodes) {
    const auto pad1 = keyForXKeycode(79 + 8);
    ASSERT_TRUE(pad1);
    EXPECT_EQ(pad1->vk, 0x61);
    EXPECT_EQ(pad1->scan, 0x4F);
    EXPECT_FALSE(pad1->extended);

    const auto padEnter = keyForXKeycode(96 + 8);
    ASSERT_TRUE(padEnter);
    EXPECT_EQ(padEnter->vk, VK_RETURN);
    EXPECT_EQ(padEnter->scan, 0x1C);
    EXPECT_TRUE(padEnter->extended);

    const auto end = keyForXKeycode(107 + 8);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->vk, 0x23);
    EXPECT_EQ(end->scan, 0x4F);
    EXPECT_TRUE(end->extended);
}

// The media and browser keys of multimedia keyboards: their virtual-key codes, E0 scan codes and
// Linux input codes, both ways.
TEST(KeyTable, MediaAndBrowserKeysHaveTheirCodes) {
    const PhysicalKey cases[] = {
        {0xAD, 0x20, true, 113}, {0xAE, 0x2E, true, 114}, {0xAF, 0x30, true, 115}, {0xB3, 0x22, true, 164},
        {0xB0, 0x19, true, 163}, {0xB1, 0x10, true, 165}, {0xB2, 0x24, true, 166}, {0xA6, 0x6A, true, 158},
        {0xA7, 0x69, true, 159}, {0xAC, 0x32, true, 172}, {0xA8, 0x67, true, 173}, {0xAA, 0x65, true, 217},
        {0xAB, 0x66, true, 156}, {0xB4, 0x6C, true, 155}, {0xB7, 0x21, true, 140}, {0xB6, 0x6B, true, 157},
    };
    for (const PhysicalKey& key : cases) {
        SCOPED_TRACE(testing::Message() << "code " << int{key.vk});
        const auto recorded = keyForXKeycode(key.evdev + 8u);
        ASSERT_TRUE(recorded);
        EXPECT_EQ(recorded->vk, key.vk);
        EXPECT_EQ(recorded->scan, key.scan);
        EXPECT_TRUE(recorded->extended);
        const auto played = keyForEvent(key.vk, 0, false); // as a script names it: the code alone
        ASSERT_TRUE(played);
        EXPECT_EQ(played->evdev, key.evdev);
        EXPECT_EQ(MapVirtualKey(key.vk, 0), key.scan);
    }
}

TEST(KeyForXKeycode, NothingForKeycodesWithoutAKey) {
    EXPECT_FALSE(keyForXKeycode(0));
    EXPECT_FALSE(keyForXKeycode(7));
    EXPECT_FALSE(keyForXKeycode(8));   // input code 0
    EXPECT_FALSE(keyForXKeycode(255)); // no key there
    EXPECT_FALSE(keyForXKeycode(100000));
}

TEST(MapVirtualKey, CodeToScanCode) {
    const std::pair<UINT, UINT> cases[] = {
        {0x41, 0x1E},      {0x31, 0x02}, {VK_SHIFT, 0x2A}, {0xA1, 0x36}, {VK_CONTROL, 0x1D}, {VK_MENU, 0x38},
        {VK_RETURN, 0x1C}, {0x28, 0x50}, {0x62, 0x50},     {0x2E, 0x53}, {VK_F12, 0x58},     {0x90, 0x45},
        {0x13, 0x45},      {0x2F, 0},    {0, 0},           {0x141, 0},
    };
    for (const auto& [vk, scan] : cases) {
        EXPECT_EQ(MapVirtualKey(vk, 0), scan) << "code " << vk;
    }
}

TEST(MapVirtualKey, ScanCodeToCode) {
    const std::pair<UINT, UINT> cases[] = {
        {0x1E, 0x41}, {0x2A, VK_SHIFT}, {0x36, VK_SHIFT}, {0x1D, VK_CONTROL}, {0x50, 0x62}, {0x1C, VK_RETURN},
        {0x5B, 0x5B}, {0x58, VK_F12},   {0x00, 0},        {0x7F, 0},          {0xE050, 0},
    };
    for (const auto& [scan, vk] : cases) {
        EXPECT_EQ(MapVirtualKey(scan, 1), vk) << "scan code " << scan;
    }
    EXPECT_EQ(MapVirtualKey(0x41, 2), 0u);
}

TEST(MapVirtualKey, RoundTripsEveryUnprefixedKey) {
    for (const KeyRow& row : keyTable()) {
        if (!row.key.extended) {
            EXPECT_EQ(MapVirtualKey(MapVirtualKey(row.key.vk, 0), 1), row.key.vk) << "input code " << row.key.evdev;
        }
    }
}

} // namespace
