#include "key_script_parser.h"

#include "key_names.h"
#include "script_text.h"

#include <array>
#include <optional>

namespace qv::keys {
namespace {

constexpr uint16_t kEnter = 13;
constexpr uint16_t kShiftBit = 0x100;
constexpr std::size_t kLongestKeyName = 15;
// A group waiting for its closing parenthesis, beside the modifier toggles on the stack of open items.
constexpr uint8_t kOpenGroup = 0;

// Control characters are typed with their own keys (newline is Enter, TAB is Tab); the others with the
// letter or sign key that forms them together with Ctrl, which is not pressed.
constexpr std::array<uint16_t, 32> kControlKeys = {
    0,    0x41, 0x42, 0x43, 0x44, 0x45, 0x46, 0x47, 0x08, 0x09, 0x0D, 0x4B, 0x4C, 0x0D, 0x4E,  0x4F,
    0x50, 0x51, 0x52, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x1B, 0xDC, 0xDD, 0x136, 0x1BD,
};
constexpr char32_t kDelete = 0x7F;
constexpr uint16_t kBackspace = 0x08;

// The key that types one character: a virtual-key code with its Shift need, or the character itself.
struct Key {
    int16_t answer = 0; // as VkKeyScan gives it; -1 (or no virtual-key code) types the character itself
    char32_t character = 0;

    bool typedAsItself() const { return virtualKey() == 0 || virtualKey() == 0xFF; }
    bool needsShift() const { return !typedAsItself() && (answer & kShiftBit) != 0; }
    uint16_t virtualKey() const { return uint16_t(answer & 0xFF); }
};

class Parser {
public:
    Parser(std::u32string_view text, CharacterKeyLookup lookup) : m_text(text), m_lookup(lookup) {}

    SendKeysResult run();
    std::vector<uint16_t> takeCodes() { return std::move(m_codes); }
    // Where the item that failed begins (an unclosed group: its opening parenthesis), from 0.
    std::size_t errorAt() const { return m_failedAt; }

private:
    enum class Step { Error, OpenedModifier, Ended };

    bool atEnd() const { return m_at == m_text.size(); }
    char32_t peek() const { return m_text[m_at]; }

    Step startItem(SendKeysResult& error);
    SendKeysResult closeItems(bool& finished);
    SendKeysResult bracedKey();
    std::optional<int16_t> readCount();
    Key keyFor(char32_t character) const;
    SendKeysResult store(uint16_t code);
    SendKeysResult storeStroke(const Key& key);
    SendKeysResult storeKey(const Key& key, uint16_t times);

    std::u32string_view m_text;
    CharacterKeyLookup m_lookup;
    std::size_t m_at = 0;
    std::vector<uint16_t> m_codes;
    std::vector<uint8_t> m_open;            // modifiers and groups whose item has not ended yet, innermost last
    std::vector<std::size_t> m_groupStarts; // where the open groups begin, innermost last
    std::size_t m_failedAt = 0;
};

// Items are parsed with an explicit stack of the modifiers and groups still open, so that nesting to
// any depth costs memory, not call depth.
SendKeysResult Parser::run() {
    for (;;) {
        SendKeysResult error = kSent;
        const Step step = startItem(error);
        if (step == Step::Error) {
            return error;
        }
        if (step == Step::OpenedModifier) {
            continue;
        }
        bool finished = false;
        if (const SendKeysResult result = closeItems(finished); result != kSent || finished) {
            return result;
        }
    }
}

// Reads one character and handles it; a modifier opens an item that the next item completes, an
// opening parenthesis a group that lasts until its closing one.
Parser::Step Parser::startItem(SendKeysResult& error) {
    if (atEnd()) {
        return Step::Ended;
    }
    m_failedAt = m_at;
    const char32_t c = m_text[m_at++];
    switch (c) {
    case U'+':
    case U'^':
    case U'%': {
        const uint16_t modifier = c == U'+' ? kShiftToggle : c == U'^' ? kCtrlToggle : kAltToggle;
        error = store(modifier);
        if (error != kSent) {
            return Step::Error;
        }
        m_open.push_back(uint8_t(modifier));
        return Step::OpenedModifier;
    }
    case U'~':
        error = store(kEnter);
        break;
    case U'(':
        m_open.push_back(kOpenGroup);
        m_groupStarts.push_back(m_at - 1);
        break;
    case U'{':
        error = bracedKey();
        break;
    default:
        error = storeKey(keyFor(c), 1);
        break;
    }
    return error == kSent ? Step::Ended : Step::Error;
}

// An item has ended: ends the modifiers it completes and the groups whose closing parenthesis follows.
// finished is set when the whole script is parsed; stops at an open group with more items to come.
SendKeysResult Parser::closeItems(bool& finished) {
    while (!m_open.empty()) {
        const uint8_t innermost = m_open.back();
        if (innermost != kOpenGroup) {
            if (const SendKeysResult error = store(innermost); error != kSent) {
                return error;
            }
        } else if (atEnd()) {
            m_failedAt = m_groupStarts.back();
            return kMissingCloseParenthesis;
        } else if (peek() == U')') {
            ++m_at;
            m_groupStarts.pop_back();
        } else {
            return kSent;
        }
        m_open.pop_back();
    }
    finished = atEnd();
    return kSent;
}

// After the opening brace: a key name or one character, an optional repeat count, the closing brace.
SendKeysResult Parser::bracedKey() {
    std::optional<Key> fixed;
    if (!atEnd() && peek() == U'}') {
        fixed = keyFor(U'}');
        ++m_at;
    }
    const std::size_t nameStart = m_at;
    while (!atEnd() && peek() != U' ' && peek() != U'}') {
        ++m_at;
    }
    if (atEnd()) {
        return kMissingCloseBrace;
    }
    const std::u32string_view name = m_text.substr(nameStart, m_at - nameStart);
    Key key;
    if (fixed) {
        key = *fixed;
    } else if (name.size() > kLongestKeyName) {
        return kInvalidKey;
    } else if (const std::optional<uint8_t> named = findKeyName(name)) {
        key.answer = *named;
    } else if (name.size() == 1) {
        key = keyFor(name[0]);
        if (key.answer == 0) {
            return kInvalidKey;
        }
    } else {
        return kInvalidKey;
    }
    int16_t count = 1;
    if (peek() == U' ') {
        ++m_at;
        const std::optional<int16_t> read = readCount();
        if (!read || *read == 0) {
            return kInvalidCount;
        }
        count = *read;
        while (!atEnd() && peek() != U'}') {
            ++m_at;
        }
        if (atEnd()) {
            return kMissingCloseBrace;
        }
    }
    ++m_at;
    // A negative count repeats until the buffer is full.
    return storeKey(key, uint16_t(count));
}

// Blanks and TABs, one optional sign, decimal digits. A count beyond the 16-bit range is held at its
// limit (a wrapped value could become a small, plausible count).
std::optional<int16_t> Parser::readCount() {
    while (!atEnd() && (peek() == U' ' || peek() == U'\t')) {
        ++m_at;
    }
    bool negative = false;
    if (!atEnd() && (peek() == U'+' || peek() == U'-')) {
        negative = peek() == U'-';
        ++m_at;
    }
    const int32_t limit = negative ? 32768 : 32767;
    int32_t value = 0;
    bool anyDigit = false;
    while (!atEnd() && peek() >= U'0' && peek() <= U'9') {
        value = std::min(limit, value * 10 + int32_t(peek() - U'0'));
        anyDigit = true;
        ++m_at;
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    return int16_t(negative ? -value : value);
}

Key Parser::keyFor(char32_t character) const {
    Key key;
    key.character = character;
    if (character < kControlKeys.size()) {
        key.answer = int16_t(kControlKeys[character]);
    } else if (character == kDelete) {
        key.answer = kBackspace;
    } else if (character > 0xFFFF) {
        key.answer = -1;
    } else {
        key.answer = m_lookup(char16_t(character));
    }
    return key;
}

SendKeysResult Parser::store(uint16_t code) {
    if (m_codes.size() >= kMaxKeyCodes) {
        return kTooManyKeyCodes;
    }
    m_codes.push_back(code);
    return kSent;
}

// One stroke of the key; a character typed as itself is one packet per UTF-16 code unit.
SendKeysResult Parser::storeStroke(const Key& key) {
    if (!key.typedAsItself()) {
        return store(key.virtualKey());
    }
    std::array<char16_t, 2> units{char16_t(key.character), 0};
    std::size_t unitCount = 1;
    if (key.character > 0xFFFF) {
        const char32_t offset = key.character - 0x10000;
        units = {char16_t(0xD800 + (offset >> 10)), char16_t(0xDC00 + (offset & 0x3FF))};
        unitCount = 2;
    }
    for (std::size_t i = 0; i < unitCount; ++i) {
        for (const uint16_t code : {kPacketKey, uint16_t(units[i])}) {
            if (const SendKeysResult error = store(code); error != kSent) {
                return error;
            }
        }
    }
    return kSent;
}

SendKeysResult Parser::storeKey(const Key& key, uint16_t times) {
    if (key.needsShift()) {
        if (const SendKeysResult error = store(kShiftToggle); error != kSent) {
            return error;
        }
    }
    for (uint16_t i = 0; i < times; ++i) {
        if (const SendKeysResult error = storeStroke(key); error != kSent) {
            return error;
        }
    }
    return key.needsShift() ? store(kShiftToggle) : kSent;
}

} // namespace

ParsedScript parseKeyScript(std::string_view script, CharacterKeyLookup lookup) {
    const std::u32string text = decodeScript(script);
    Parser parser(text, lookup);
    ParsedScript parsed;
    parsed.result = parser.run();
    parsed.codes = parser.takeCodes();
    parsed.errorColumn = parsed.result == kSent ? 0 : parser.errorAt() + 1;
    return parsed;
}

} // namespace qv::keys
