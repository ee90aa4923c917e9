// SENDKEYS on a private X server: the keys an independent RECORD client sees, and the text a line edit
// receives.
#include <key_script_parser.h>
#include <qvkeys.h>
#include <qvplatform/keyboard.h>

#include "support/journal_test_hooks.h"
#include "support/record_observer.h"
#include "support/xtest_injector.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using qvtest::describe;

const char* const kMixedScript = "Hello, World!~%F{LEFT 3}+(abc)d\xC3\xA9j\xC3\xA0 vu \xE2\x9C\x93";
// Typed into a line edit: Enter types nothing, Alt+Shift+F an "F" (a line edit takes text typed with
// Alt), the cursor goes back three places and the rest is inserted there.
const QString kMixedText = QString::fromUtf8("Hello, WorlABCd\xC3\xA9j\xC3\xA0 vu \xE2\x9C\x93"
                                             "d!F");

std::vector<std::string> seen(const qvtest::RecordObserver& observer) {
    std::vector<std::string> described;
    for (const auto& event : observer.events()) {
        described.push_back(describe(event));
    }
    return described;
}

// The key events a script should give, by keysym of the server's keymap; a character without a key
// is typed on a keycode borrowed for it ("?").
class ExpectedKeys {
public:
    explicit ExpectedKeys(const qvtest::XTestInjector& input) : m_input(input) {}
    void press(KeySym key) { m_events.push_back("KeyPress " + std::to_string(m_input.keycode(key))); }
    void release(KeySym key) { m_events.push_back("KeyRelease " + std::to_string(m_input.keycode(key))); }
    void tap(KeySym key) {
        press(key);
        release(key);
    }
    void shifted(KeySym key) {
        press(XK_Shift_L);
        tap(key);
        release(XK_Shift_L);
    }
    void borrowed() {
        m_events.push_back("KeyPress ?");
        m_events.push_back("KeyRelease ?");
    }
    const std::vector<std::string>& events() const { return m_events; }

private:
    const qvtest::XTestInjector& m_input;
    std::vector<std::string> m_events;
};

// Equal, where "?" stands for a keycode of no physical key (pressed, then released).
bool sameEvents(const std::vector<std::string>& seen, const std::vector<std::string>& expected) {
    if (seen.size() != expected.size()) {
        return false;
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const std::size_t blank = expected[i].find(' ');
        if (expected[i].substr(blank + 1) != "?") {
            if (seen[i] != expected[i]) {
                return false;
            }
        } else if (seen[i].substr(0, blank) != expected[i].substr(0, blank) ||
                   qv::keyboard::keyForXKeycode(unsigned(std::stoul(seen[i].substr(blank + 1)))) ||
                   (seen[i][3] == 'R' && seen[i].substr(blank) != seen[i - 1].substr(seen[i - 1].find(' ')))) {
            return false;
        }
    }
    return true;
}

class KeysTypingOnX : public testing::Test {
protected:
    // Sends script and returns what an observer saw, once count events came and the server is quiet.
    std::vector<std::string> send(const char* script, std::size_t count) {
        qvtest::RecordObserver observer;
        EXPECT_TRUE(observer.ok());
        EXPECT_EQ(SENDKEYS(script), 0);
        EXPECT_TRUE(observer.waitForCount(count));
        observer.waitForQuiet();
        return seen(observer);
    }

    qvtest::XvfbServer m_server;
    qvtest::XTestInjector m_input;
};

TEST_F(KeysTypingOnX, EditingKeysAreTheArrowAndEditingKeysNotThePad) {
    QVTEST_REQUIRE_XVFB(m_server);
    // X keycodes of the evdev keys: Down 116, Left 113, Home 110, Delete 119 (the pad's are 80-91)
    const std::vector<std::string> expected = {"KeyPress 116", "KeyRelease 116", "KeyPress 113", "KeyRelease 113",
                                               "KeyPress 113", "KeyRelease 113", "KeyPress 113", "KeyRelease 113",
                                               "KeyPress 110", "KeyRelease 110", "KeyPress 119", "KeyRelease 119"};
    EXPECT_EQ(send("{DOWN}{LEFT 3}{HOME}{DEL}", expected.size()), expected);
}

TEST_F(KeysTypingOnX, AMixedScriptArrivesAsExactlyItsKeyEvents) {
    QVTEST_REQUIRE_XVFB(m_server);
    ExpectedKeys expected(m_input);
    expected.shifted(XK_h);
    for (const KeySym key : {XK_e, XK_l, XK_l, XK_o, XK_comma, XK_space}) {
        expected.tap(key);
    }
    expected.shifted(XK_w);
    for (const KeySym key : {XK_o, XK_r, XK_l, XK_d}) {
        expected.tap(key);
    }
    expected.shifted(XK_1);
    expected.tap(XK_Return);
    expected.press(XK_Alt_L);
    expected.shifted(XK_f);
    expected.release(XK_Alt_L);
    for (int i = 0; i < 3; ++i) {
        expected.tap(XK_Left);
    }
    expected.press(XK_Shift_L);
    for (const KeySym key : {XK_a, XK_b, XK_c}) {
        expected.tap(key);
    }
    expected.release(XK_Shift_L);
    expected.tap(XK_d);
    expected.borrowed();
    expected.tap(XK_j);
    expected.borrowed();
    for (const KeySym key : {XK_space, XK_v, XK_u, XK_space}) {
        expected.tap(key);
    }
    expected.borrowed();

    const std::vector<std::string> typed = send(kMixedScript, expected.events().size());
    EXPECT_TRUE(sameEvents(typed, expected.events()))
        << testing::PrintToString(typed) << "\nexpected " << testing::PrintToString(expected.events());
}

TEST_F(KeysTypingOnX, AKeyThatAScriptLeavesDownIsReleasedAtTheEnd) {
    QVTEST_REQUIRE_XVFB(m_server);
    // the script itself leaves Ctrl down; the player lets it go when the playback ends
    ExpectedKeys expected(m_input);
    expected.press(XK_Control_L);
    expected.tap(XK_a);
    expected.release(XK_Control_L);
    EXPECT_EQ(send("{BREAK}a", 4), expected.events());
}

TEST_F(KeysTypingOnX, TextIsTypedWithTheKeysOfTheServersLayout) {
    QVTEST_REQUIRE_XVFB(m_server);
    if (std::system("setxkbmap -layout de 2>/dev/null") != 0) {
        GTEST_SKIP() << "setxkbmap cannot load the German layout";
    }
    // German: z and y swap places; @ needs AltGr and e-acute has no key, so both come as themselves
    const qv::keys::ParsedScript parsed = qv::keys::parseKeyScript("zY@\xC3\xA9", VkKeyScan);
    EXPECT_EQ(parsed.codes,
              (std::vector<uint16_t>{0x59, 16, 0x5A, 16, qv::keys::kPacketKey, u'@', qv::keys::kPacketKey, 0xE9}));
    ExpectedKeys expected(m_input);
    expected.tap(XK_z);
    expected.shifted(XK_y);
    expected.borrowed();
    expected.borrowed();
    const std::vector<std::string> typed = send("zY@\xC3\xA9", expected.events().size());
    EXPECT_EQ(typed[0], "KeyPress 29"); // the key beside T
    EXPECT_TRUE(sameEvents(typed, expected.events())) << testing::PrintToString(typed);
}

TEST_F(KeysTypingOnX, ALineEditReceivesTheText) {
    QVTEST_REQUIRE_XVFB(m_server);
    qputenv("QT_QPA_PLATFORM", "xcb");
    int argc = 1;
    char name[] = "keys_typing_test";
    char* argv[] = {name, nullptr};
    QApplication application(argc, argv);
    QLineEdit edit;
    edit.setGeometry(0, 0, 400, 40);
    ASSERT_TRUE(qvtest::showFocused(edit));
    EXPECT_EQ(SENDKEYS(kMixedScript), 0);
    qvtest::dispatchUntil([&] { return edit.text() == kMixedText; });
    EXPECT_EQ(edit.text().toStdString(), kMixedText.toStdString());
}

} // namespace
