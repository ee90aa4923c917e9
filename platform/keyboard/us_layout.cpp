#include <qvplatform/keyboard.h>

namespace qv::keyboard {
namespace {

constexpr int16_t kShift = 0x100;

struct PunctuationKey {
    uint8_t vk;
    char plain;
    char shifted;
};
constexpr PunctuationKey kPunctuation[] = {
    {0xC0, '`', '~'}, {0xBD, '-', '_'},  {0xBB, '=', '+'}, {0xDB, '[', '{'}, {0xDD, ']', '}'}, {0xDC, '\\', '|'},
    {0xBA, ';', ':'}, {0xDE, '\'', '"'}, {0xBC, ',', '<'}, {0xBE, '.', '>'}, {0xBF, '/', '?'},
};
// The characters that Shift gives on the digit keys 0-9.
constexpr char kShiftedDigits[] = ")!@#$%^&*(";

} // namespace

int16_t usKeyScan(char16_t character) {
    switch (character) {
    case u'\n':
    case u'\r':
        return VK_RETURN;
    case u'\t':
        return VK_TAB;
    case u'\b':
        return VK_BACK;
    case u' ':
        return 0x20;
    default:
        break;
    }
    if (character >= u'a' && character <= u'z') {
        return int16_t(character - u'a' + 'A');
    }
    if (character >= u'A' && character <= u'Z') {
        return int16_t(kShift | character);
    }
    if (character >= u'0' && character <= u'9') {
        return int16_t(character);
    }
    for (int digit = 0; digit < 10; ++digit) {
        if (character == char16_t(kShiftedDigits[digit])) {
            return int16_t(kShift | ('0' + digit));
        }
    }
    for (const PunctuationKey& key : kPunctuation) {
        if (character == char16_t(key.plain)) {
            return key.vk;
        }
        if (character == char16_t(key.shifted)) {
            return int16_t(kShift | key.vk);
        }
    }
    return -1;
}

} // namespace qv::keyboard
