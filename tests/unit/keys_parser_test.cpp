// Keystroke scripts to key codes, on a fixed US layout.
#include <key_names.h>
#include <key_script_parser.h>

#include <qvplatform/keyboard.h>

#include "support/random_key_script.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using qv::keys::kPacketKey;
using qv::keys::ParsedScript;
using qv::keys::parseKeyScript;
using Codes = std::vector<uint16_t>;

ParsedScript parse(std::string_view script) {
    return parseKeyScript(script, qv::keyboard::usKeyScan);
}

Codes repeated(std::size_t times, uint16_t code) {
    return Codes(times, code);
}

struct Example {
    std::string script;
    int16_t result;
    Codes codes; // checked when the result is 0
};

void PrintTo(const Example& example, std::ostream* out) {
    *out << '"' << example.script << '"';
}

class KeysParserExample : public testing::TestWithParam<Example> {};

TEST_P(KeysParserExample, GivesItsCodesAndResult) {
    const Example& example = GetParam();
    const ParsedScript parsed = parse(example.script);
    EXPECT_EQ(parsed.result, example.result);
    if (example.result == 0) {
        EXPECT_EQ(parsed.codes, example.codes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    DocumentedScripts, KeysParserExample,
    testing::Values(Example{"abc~", 0, {65, 66, 67, 13}}, Example{"ABC", 0, {16, 65, 16, 16, 66, 16, 16, 67, 16}},
                    Example{"+a", 0, {16, 65, 16}}, Example{"+A", 0, {16, 16, 65, 16, 16}},
                    Example{"+(ab)", 0, {16, 65, 66, 16}}, Example{"%F", 0, {18, 16, 70, 16, 18}},
                    Example{"^{ESC}", 0, {17, 27, 17}}, Example{"{LEFT 3}", 0, {37, 37, 37}},
                    Example{"{enter}", 0, {13}}, Example{"{a 2}", 0, {65, 65}}, Example{"{}}", 0, {16, 221, 16}},
                    Example{"{{}", 0, {16, 219, 16}}, Example{"}}", 0, {16, 221, 16, 16, 221, 16}},
                    Example{"{{", 1, {}}, Example{"{}", 1, {}}, Example{"{LEFT 3", 1, {}}, Example{"{F17}", 2, {}},
                    Example{"(ab", 3, {}}, Example{"{X 0}", 4, {}}, Example{"{a 2048}", 0, repeated(2048, 65)},
                    Example{"{a 2049}", 5, {}}, Example{"", 0, {}}));

INSTANTIATE_TEST_SUITE_P(
    Notation, KeysParserExample,
    testing::Values(
        // names without regard to case, first match, BREAK as the Ctrl toggle
        Example{"{Enter}{ENTER}{eNtEr}", 0, {13, 13, 13}}, Example{"{del}{DELETE}{bksp}{bs}", 0, {46, 46, 8, 8}},
        Example{"{BREAK}a{break}", 0, {17, 65, 17}}, Example{"{f16}{F1}{prtsc}", 0, {127, 112, 44}},
        // ordinary characters outside their pairs, literal notation characters in braces
        Example{")", 0, {16, 48, 16}}, Example{"}", 0, {16, 221, 16}},
        Example{"{+}{^}{%}{~}{(}{)}", 0, {16, 187, 16, 16, 54, 16, 16, 53, 16, 16, 192, 16, 16, 57, 16, 16, 48, 16}},
        // modifiers and groups
        Example{"+", 0, {16, 16}}, Example{"%", 0, {18, 18}}, Example{"^+%a", 0, {17, 16, 18, 65, 18, 16, 17}},
        Example{"+()", 0, {16, 16}}, Example{"(+)", 3, {}}, Example{"((a)b)c", 0, {65, 66, 67}},
        Example{"^(a(b))", 0, {17, 65, 66, 17}}, Example{"((", 3, {}}, Example{"+{LEFT 2}", 0, {16, 37, 37, 16}},
        // repeat counts: blanks and TABs, one sign, anything up to the brace ignored
        Example{"{a  \t 3}", 0, {65, 65, 65}}, Example{"{a +2}", 0, {65, 65}}, Example{"{a 2x y}", 0, {65, 65}},
        Example{"{A 2}", 0, {16, 65, 65, 16}}, Example{"{a }", 4, {}}, Example{"{a x}", 4, {}},
        Example{"{a -0}", 4, {}}, Example{"{a --1}", 4, {}}, Example{"{a - 1}", 4, {}}, Example{"{a 2", 1, {}},
        Example{"{a -1}", 5, {}}, Example{"{a -32768}", 5, {}}, Example{"{a 32767}", 5, {}},
        // a count beyond 16 bits is held at the limit instead of wrapping to 1 or 0
        Example{"{a 65537}", 5, {}}, Example{"{a 65536}", 5, {}}, Example{"{a 99999999999999999999}", 5, {}},
        // names: empty, unknown, too long; a TAB does not end a name
        Example{"{ 2}", 2, {}}, Example{"{ab}", 2, {}}, Example{"{LEFTLEFTLEFTLEFT}", 2, {}},
        Example{"{LEFT\t3}", 2, {}}, Example{"{} 2}", 0, {16, 221, 221, 16}},
        // the first error ends the parse
        Example{"{F17}(", 2, {}}, Example{"((a{X 0}", 4, {}}));

INSTANTIATE_TEST_SUITE_P(
    Characters, KeysParserExample,
    testing::Values(
        // control characters type their own keys, without Ctrl
        Example{"a\nb\r\t\b\x1b", 0, {65, 13, 66, 13, 9, 8, 27}}, Example{"\x01\x7f", 0, {65, 8}},
        // characters without a key on the layout are typed as themselves, one packet per UTF-16 unit
        Example{"\xC3\xA9", 0, {kPacketKey, 0xE9}}, Example{"+\xE2\x9C\x93", 0, {16, kPacketKey, 0x2713, 16}},
        Example{"\xF0\x9F\x98\x80", 0, {kPacketKey, 0xD83D, kPacketKey, 0xDE00}},
        Example{"{\xC3\xA0 2}", 0, {kPacketKey, 0xE0, kPacketKey, 0xE0}},
        Example{"{\xF0\x9F\x98\x80}", 0, {kPacketKey, 0xD83D, kPacketKey, 0xDE00}},
        // a byte outside well-formed UTF-8 is its Windows-1252 character
        Example{"\xE9!", 0, {kPacketKey, 0xE9, 16, 49, 16}},
        Example{"\x80\x81", 0, {kPacketKey, 0x20AC, kPacketKey, 0x81}},
        Example{"\xC0\xAF", 0, {kPacketKey, 0xC0, kPacketKey, 0xAF}},
        Example{"\xED\xA0\x80", 0, {kPacketKey, 0xED, kPacketKey, 0xA0, kPacketKey, 0x20AC}},
        Example{"\xE2\x9C", 0, {kPacketKey, 0xE2, kPacketKey, 0x153}},
        // a NUL ends the script
        Example{std::string("a\0b", 3), 0, {65}},
        // a line break is one Enter, whether written CR LF, CR or LF
        Example{"a\r\nb\rc\nd", 0, {65, 13, 66, 13, 67, 13, 68}}, Example{"\r\r\n\n\r", 0, {13, 13, 13, 13}},
        Example{"+\r\na", 0, {16, 13, 16, 65}}, Example{"{\r\n 2}", 0, {13, 13}}));

struct ErrorColumn {
    std::string script;
    std::size_t column;
};

void PrintTo(const ErrorColumn& example, std::ostream* out) {
    *out << '"' << example.script << '"';
}

class KeysParserErrorColumn : public testing::TestWithParam<ErrorColumn> {};

TEST_P(KeysParserErrorColumn, IsWhereTheItemThatFailedBegins) {
    EXPECT_EQ(parse(GetParam().script).errorColumn, GetParam().column);
}

INSTANTIATE_TEST_SUITE_P(Errors, KeysParserErrorColumn,
                         testing::Values(ErrorColumn{"hello~", 0}, ErrorColumn{"ab{ENTER", 3},
                                         ErrorColumn{"abc{F17}", 4}, ErrorColumn{"x(ab", 2}, ErrorColumn{"((a)", 1},
                                         ErrorColumn{"(a)(b", 4}, ErrorColumn{"ok{a 0}", 3}, ErrorColumn{"{a 2049}", 1},
                                         ErrorColumn{"+{XX}", 2},
                                         // counted in characters, not bytes
                                         ErrorColumn{"\xC3\xA9\xC3\xA9{XX}", 3}));

TEST(KeysParser, KnowsTheKeyNamesInTheirOrderInAnyCase) {
    std::istringstream documented("CAPSLOCK NUMLOCK SCROLLOCK ESCAPE ESC ENTER HELP PRTSC TAB BREAK CLEAR BACKSPACE BS "
                                  "BKSP DELETE DEL INSERT LEFT RIGHT UP DOWN PGUP PGDN HOME END");
    std::vector<std::string> names{std::istream_iterator<std::string>(documented), {}};
    Codes codes = {20, 144, 145, 27, 27, 13, 47, 44, 9, 17, 12, 8, 8, 8, 46, 46, 45, 37, 39, 38, 40, 33, 34, 36, 35};
    for (int f = 1; f <= 16; ++f) {
        names.push_back("F" + std::to_string(f));
        codes.push_back(uint16_t(111 + f));
    }
    ASSERT_EQ(qv::keys::keyNames().size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(qv::keys::keyNames()[i].name, names[i]);
        EXPECT_EQ(qv::keys::keyNames()[i].virtualKey, codes[i]) << names[i];
        std::string lower = names[i];
        std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) { return char(std::tolower(c)); });
        EXPECT_EQ(parse("{" + lower + "}").codes, Codes{codes[i]}) << names[i];
        EXPECT_EQ(parse("{" + names[i] + " 2}").codes, (Codes{codes[i], codes[i]})) << names[i];
    }
}

// A layout whose answers carry Ctrl and Alt bits, and one character whose answer is 0.
int16_t layoutWithOddAnswers(char16_t character) {
    switch (character) {
    case u'@':
        return 0x732; // Shift, Ctrl and Alt with the key 2
    case u'$':
        return 0x634; // Ctrl and Alt with the key 4
    case u'#':
        return 0;
    default:
        return qv::keyboard::usKeyScan(character);
    }
}

TEST(KeysParser, TakesOnlyTheKeyAndShiftFromTheLayout) {
    const ParsedScript parsed = parseKeyScript("@${@}{$ 2}", layoutWithOddAnswers);
    EXPECT_EQ(parsed.result, 0);
    EXPECT_EQ(parsed.codes, (Codes{16, 0x32, 16, 0x34, 16, 0x32, 16, 0x34, 0x34}));
    // a braced character the layout answers 0 for is an invalid key; outside braces it is typed as itself
    EXPECT_EQ(parseKeyScript("{#}", layoutWithOddAnswers).result, 2);
    EXPECT_EQ(parseKeyScript("{# 2}", layoutWithOddAnswers).result, 2);
    EXPECT_EQ(parseKeyScript("#", layoutWithOddAnswers).codes, (Codes{kPacketKey, u'#'}));
}

TEST(KeysParser, ChecksTheLimitBeforeEveryStore) {
    EXPECT_EQ(parse("{A 2046}").result, 0);
    EXPECT_EQ(parse("{A 2046}").codes.size(), 2048u);
    EXPECT_EQ(parse("{A 2047}").result, 5);
    EXPECT_EQ(parse(std::string(2048, 'a')).result, 0);
    EXPECT_EQ(parse(std::string(2048, 'a') + "+").result, 5);
    EXPECT_EQ(parse(std::string(2047, 'a') + "~").result, 0);
    EXPECT_EQ(parse(std::string(2047, 'a') + "+").result, 5);
    EXPECT_EQ(parse(std::string(682, 'A') + "b").result, 0);         // 682 * 3 + 1 = 2047
    EXPECT_EQ(parse(std::string(682, 'A') + "B").result, 5);         // the closing Shift would be the 2049th
    EXPECT_EQ(parse(std::string(1023, 'a') + "\xC3\xA9").result, 0); // a packet counts two codes
    EXPECT_EQ(parse(std::string(1024, 'a') + "{\xC3\xA9 512}").result, 0);
    EXPECT_EQ(parse(std::string(1024, 'a') + "{\xC3\xA9 513}").result, 5);
    // an error inside a group still wins over the missing parenthesis
    EXPECT_EQ(parse("(" + std::string(2049, 'a')).result, 5);
}

TEST(KeysParser, NestsToAnyDepth) {
    constexpr std::size_t depth = 200000;
    const std::string groups = std::string(depth, '(') + "a" + std::string(depth, ')');
    EXPECT_EQ(parse(groups).result, 0);
    EXPECT_EQ(parse(groups).codes, Codes{65});
    EXPECT_EQ(parse(std::string(depth, '(') + "a").result, 3);
    EXPECT_EQ(parse(std::string(1000, '+') + "a").result, 0);
    EXPECT_EQ(parse(std::string(1000, '+') + "a").codes.size(), 2001u);
    EXPECT_EQ(parse(std::string(depth, '+') + "a").result, 5);
    std::string mixed;
    for (int i = 0; i < 1000; ++i) {
        mixed += "^(";
    }
    EXPECT_EQ(parse(mixed + "a").result, 3);
    EXPECT_EQ(parse(mixed + "a" + std::string(1000, ')')).codes.size(), 2001u);
    EXPECT_EQ(parse(mixed + mixed + mixed).result, 5);
}

TEST(KeysParser, AnyInputEndsWithAResult) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 20000; ++round) {
        const std::string script = qvtest::randomKeyScript(random, 40);
        const ParsedScript parsed = parse(script);
        ASSERT_GE(parsed.result, 0) << script;
        ASSERT_LE(parsed.result, 5) << script;
        ASSERT_LE(parsed.codes.size(), 2048u) << script;
        if (parsed.result == 0) {
            for (const uint16_t code : parsed.codes) {
                ASSERT_NE(code, 0) << script;
            }
        }
    }
}

TEST(KeysParser, HandlesLongAndBinaryScripts) {
    const std::string megabyte(1 << 20, 'x');
    EXPECT_EQ(parse(megabyte).result, 5);
    EXPECT_EQ(parse(std::string(1 << 20, '(')).result, 3);
    EXPECT_EQ(parse(std::string(1 << 20, '{')).result, 1);
    EXPECT_EQ(parse("{" + std::string(1 << 20, ' ')).result, 2);
    EXPECT_EQ(parse("{a" + std::string(1 << 20, ' ')).result, 4);
    EXPECT_EQ(parse("{a 1" + std::string(1 << 20, ' ')).result, 1);
    std::string binary;
    for (int i = 1; i < 256; ++i) {
        binary += char(i);
    }
    EXPECT_EQ(parse(binary).result, 0);
    EXPECT_EQ(parse(std::string(binary.rbegin(), binary.rend())).result, 2); // a long name
}

} // namespace
