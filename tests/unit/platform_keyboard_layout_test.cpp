// VkKeyScan on the US layout, which is also what it answers without a display.
#include <qvplatform/keyboard.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <utility>

namespace {

using qv::keyboard::usKeyScan;

TEST(UsKeyScan, KnownCharacters) {
    const std::pair<char16_t, int16_t> cases[] = {
        {u'a', 0x41},       {u'z', 0x5A},    {u'A', 0x141},    {u'Z', 0x15A}, {u'0', 0x30},  {u'9', 0x39},
        {u'!', 0x131},      {u'@', 0x132},   {u'(', 0x139},    {u')', 0x130}, {u' ', 0x20},  {u'`', 0xC0},
        {u'~', 0x1C0},      {u'-', 0xBD},    {u'_', 0x1BD},    {u'=', 0xBB},  {u'+', 0x1BB}, {u'[', 0xDB},
        {u'{', 0x1DB},      {u']', 0xDD},    {u'}', 0x1DD},    {u'\\', 0xDC}, {u'|', 0x1DC}, {u';', 0xBA},
        {u':', 0x1BA},      {u'\'', 0xDE},   {u'"', 0x1DE},    {u',', 0xBC},  {u'<', 0x1BC}, {u'.', 0xBE},
        {u'>', 0x1BE},      {u'/', 0xBF},    {u'?', 0x1BF},    {u'^', 0x136}, {u'%', 0x135}, {u'\n', VK_RETURN},
        {u'\r', VK_RETURN}, {u'\t', VK_TAB}, {u'\b', VK_BACK},
    };
    for (const auto& [character, answer] : cases) {
        EXPECT_EQ(usKeyScan(character), answer) << "character " << int(character);
    }
}

TEST(UsKeyScan, NoKeyOutsidePrintableAscii) {
    for (const char16_t character : {u'é', u'ä', u'€', u'✓', char16_t(0), char16_t(1), char16_t(0x1B), char16_t(0x7F),
                                     char16_t(0xA0), char16_t(0xD800), char16_t(0xFFFF)}) {
        EXPECT_EQ(usKeyScan(character), -1) << "character " << int(character);
    }
}

TEST(UsKeyScan, EveryPrintableCharacterOnItsOwnKeyAndLevel) {
    std::map<int16_t, char16_t> owners;
    for (char16_t character = 0x20; character < 0x7F; ++character) {
        const int16_t answer = usKeyScan(character);
        ASSERT_NE(answer, -1) << "character " << int(character);
        EXPECT_EQ(answer & ~0x1FF, 0) << "only Shift is ever needed";
        const auto key = qv::keyboard::keyForEvent(uint8_t(answer & 0xFF), 0, false);
        EXPECT_TRUE(key && MapVirtualKey(key->vk, 0) != 0) << "character " << int(character);
        const auto [owner, fresh] = owners.emplace(answer, character);
        EXPECT_TRUE(fresh) << "characters " << int(owner->second) << " and " << int(character) << " share a key";
    }
    EXPECT_EQ(owners.size(), 95u);
}

TEST(VkKeyScan, WithoutADisplayAnswersForTheUsLayout) {
    unsetenv("DISPLAY");
    for (char16_t character = 0; character < 0x180; ++character) {
        EXPECT_EQ(VkKeyScan(character), usKeyScan(character)) << "character " << int(character);
    }
}

} // namespace
