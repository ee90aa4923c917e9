// VkKeyScan against a live X keymap, and spare keycodes for characters no key types.
#include "../../platform/x11/x11_spare_keycodes.h"
#include "support/xvfb_server.h"

#include <qvplatform/keyboard.h>

#include <gtest/gtest.h>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <xkbcommon/xkbcommon.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace {

using qv::keyboard::refreshLayout;
using qv::keyboard::usKeyScan;
using qv::keyboard::X11SpareKeycodes;

class X11Keyboard : public testing::Test {
protected:
    void SetUp() override {
        QVTEST_REQUIRE_XVFB(m_server);
        m_display = XOpenDisplay(nullptr);
        ASSERT_NE(m_display, nullptr);
    }
    void TearDown() override {
        if (m_display) {
            XCloseDisplay(m_display);
        }
    }

    // The keysyms of one keycode, to change and put back.
    std::vector<KeySym> keysymsOf(KeyCode keycode) {
        int perKeycode = 0;
        KeySym* keysyms = XGetKeyboardMapping(m_display, keycode, 1, &perKeycode);
        std::vector<KeySym> result(keysyms, keysyms + perKeycode);
        XFree(keysyms);
        return result;
    }
    void setKeysyms(KeyCode keycode, std::vector<KeySym> keysyms) {
        XChangeKeyboardMapping(m_display, keycode, int(keysyms.size()), keysyms.data(), 1);
        XSync(m_display, False);
    }
    // What a client that connects now reads for a keycode.
    static KeySym freshKeysym(unsigned keycode, int level) {
        Display* fresh = XOpenDisplay(nullptr);
        const KeySym keysym = XkbKeycodeToKeysym(fresh, KeyCode(keycode), 0, level);
        XCloseDisplay(fresh);
        return keysym;
    }
    bool setLayout(const std::string& arguments) {
        const std::string command = "setxkbmap -display " + std::string(getenv("DISPLAY")) + " " + arguments;
        return std::system(command.c_str()) == 0;
    }

    qvtest::XvfbServer m_server;
    Display* m_display = nullptr;
};

constexpr KeyCode kKeycodeA = 38; // input code 30 + 8
constexpr KeyCode kKeycodeB = 56;
constexpr KeyCode kKeycodeQ = 24;

TEST_F(X11Keyboard, DefaultLayoutAnswersLikeTheUsTable) {
    for (char16_t character = 0; character < 0x80; ++character) {
        EXPECT_EQ(VkKeyScan(character), usKeyScan(character)) << "character " << int(character);
    }
    EXPECT_EQ(VkKeyScan(u'é'), -1);
    EXPECT_EQ(VkKeyScan(u'€'), -1);
    EXPECT_EQ(VkKeyScan(u'¦'), -1); // on the ISO key, but behind AltGr
}

TEST_F(X11Keyboard, FollowsSwappedKeys) {
    const auto a = keysymsOf(kKeycodeA);
    const auto b = keysymsOf(kKeycodeB);
    ASSERT_EQ(VkKeyScan(u'a'), 0x41);
    setKeysyms(kKeycodeA, b);
    setKeysyms(kKeycodeB, a);
    refreshLayout();
    EXPECT_EQ(VkKeyScan(u'a'), 0x42);
    EXPECT_EQ(VkKeyScan(u'A'), 0x142);
    EXPECT_EQ(VkKeyScan(u'b'), 0x41);
    setKeysyms(kKeycodeA, a);
    setKeysyms(kKeycodeB, b);
    refreshLayout();
    EXPECT_EQ(VkKeyScan(u'a'), 0x41);
    EXPECT_EQ(VkKeyScan(u'b'), 0x42);
}

TEST_F(X11Keyboard, NoKeyForACharacterWhoseKeyWasBlanked) {
    setKeysyms(kKeycodeQ, {NoSymbol});
    refreshLayout();
    EXPECT_EQ(VkKeyScan(u'q'), -1);
    EXPECT_EQ(VkKeyScan(u'Q'), -1);
    EXPECT_EQ(VkKeyScan(u'w'), 0x57);
}

// Test programs start a server per test: the keymap follows to the next one, whatever its number.
TEST(LiveKeymapConnection, FollowsANewServerAfterTheOldOneHasGone) {
    for (const bool blankQ : {true, false}) {
        qvtest::XvfbServer server;
        QVTEST_REQUIRE_XVFB(server);
        if (blankQ) {
            Display* display = XOpenDisplay(nullptr);
            KeySym none = NoSymbol;
            XChangeKeyboardMapping(display, kKeycodeQ, 1, &none, 1);
            XCloseDisplay(display);
        }
        refreshLayout();
        EXPECT_EQ(VkKeyScan(u'q'), blankQ ? -1 : 0x51);
    }
    EXPECT_EQ(VkKeyScan(u'q'), 0x51) << "without a display, the US layout";
}

TEST_F(X11Keyboard, GermanLayout) {
    if (!setLayout("de")) {
        GTEST_SKIP() << "setxkbmap cannot load the German layout";
    }
    refreshLayout();
    const std::pair<char16_t, int16_t> cases[] = {
        {u'z', 0x59},
        {u'y', 0x5A},
        {u'Z', 0x159},
        {u'ö', 0xBA},
        {u'ä', 0xDE},
        {u'ü', 0xDB},
        {u'ß', 0xBD},
        {u'?', 0x1BD},
        {u'+', 0xDD},
        {u'*', 0x1DD},
        {u'#', 0xDC},
        {u'<', 0xE2},
        {u'>', 0x1E2},
        {u'"', 0x132},
        {u'/', 0x137},
        {u'-', 0xBF},
        {u'_', 0x1BF},
        {u'\n', VK_RETURN},
        // behind AltGr, or a dead key: typed as the character itself, never as the US key's
        {u'@', -1},
        {u'{', -1},
        {u'|', -1},
        {u'€', -1},
        {u'^', -1},
    };
    for (const auto& [character, answer] : cases) {
        EXPECT_EQ(VkKeyScan(character), answer) << "character " << int(character);
    }
}

TEST_F(X11Keyboard, AnswersForTheCurrentGroup) {
    if (!setLayout("-layout us,de")) {
        GTEST_SKIP() << "setxkbmap cannot load two layouts";
    }
    refreshLayout();
    EXPECT_EQ(VkKeyScan(u'z'), 0x5A);
    XkbLockGroup(m_display, XkbUseCoreKbd, 1);
    XSync(m_display, False);
    refreshLayout();
    EXPECT_EQ(VkKeyScan(u'z'), 0x59);
    EXPECT_EQ(VkKeyScan(u'ä'), 0xDE);
    XkbLockGroup(m_display, XkbUseCoreKbd, 0);
    XSync(m_display, False);
    refreshLayout();
    EXPECT_EQ(VkKeyScan(u'z'), 0x5A);
}

// The keysym a client receives when keycode is pressed in its focused window.
KeySym typedKeysym(Display* client, Display* injector, unsigned keycode) {
    const Window window = XCreateSimpleWindow(client, DefaultRootWindow(client), 0, 0, 100, 100, 0, 0, 0);
    XSelectInput(client, window, KeyPressMask | ExposureMask);
    XMapWindow(client, window);
    XEvent event;
    do {
        XNextEvent(client, &event);
    } while (event.type != Expose);
    XSetInputFocus(client, window, RevertToParent, CurrentTime);
    XSync(client, False);
    XTestFakeKeyEvent(injector, keycode, True, CurrentTime);
    XTestFakeKeyEvent(injector, keycode, False, CurrentTime);
    XSync(injector, False);
    KeySym keysym = NoSymbol;
    while (keysym == NoSymbol) {
        XNextEvent(client, &event);
        if (event.type == MappingNotify) {
            XRefreshKeyboardMapping(&event.xmapping);
        } else if (event.type == KeyPress) {
            char text[8];
            XLookupString(&event.xkey, text, sizeof text, &keysym, nullptr);
        }
    }
    XDestroyWindow(client, window);
    return keysym;
}

TEST_F(X11Keyboard, SpareKeycodeTypesTheCharacterAndIsGivenBack) {
    Display* client = XOpenDisplay(nullptr); // a client that read the keymap before the binding
    ASSERT_NE(client, nullptr);
    XkbKeycodeToKeysym(client, kKeycodeA, 0, 0);
    unsigned keycode = 0;
    {
        X11SpareKeycodes spare(m_display);
        keycode = spare.keyFor(U'é', 0).keycode;
        ASSERT_NE(keycode, 0u);
        EXPECT_FALSE(qv::keyboard::keyForXKeycode(keycode)) << "a key of the keyboard was borrowed";
        EXPECT_EQ(freshKeysym(keycode, 0), KeySym(XK_eacute));
        EXPECT_EQ(freshKeysym(keycode, 1), KeySym(XK_eacute));
        EXPECT_EQ(typedKeysym(client, m_display, keycode), KeySym(XK_eacute));

        const unsigned check = spare.keyFor(U'✓', 0).keycode;
        EXPECT_EQ(xkb_keysym_to_utf32(xkb_keysym_t(freshKeysym(check, 0))), U'✓');
        EXPECT_EQ(xkb_keysym_to_utf32(xkb_keysym_t(typedKeysym(client, m_display, check))), U'✓');

        refreshLayout();
        EXPECT_EQ(VkKeyScan(u'é'), -1) << "a borrowed keycode is no key of the layout";
    }
    EXPECT_EQ(freshKeysym(keycode, 0), KeySym(NoSymbol));
    for (const KeySym keysym : keysymsOf(KeyCode(keycode))) {
        EXPECT_EQ(keysym, KeySym(NoSymbol));
    }
    XCloseDisplay(client);
}

// A keycode is bound anew only once its last key event is old enough to have been read by every
// client, and never while its key is down; the binding used longest ago goes first.
TEST_F(X11Keyboard, SpareKeycodesAreReusedThenRecycledOldestFirstOnceTheirKeysAreRead) {
    constexpr uint32_t reuse = X11SpareKeycodes::kReuseAfterMs;
    X11SpareKeycodes spare(m_display, 2);
    const X11SpareKeycodes::Key e = spare.keyFor(U'é', 1000);
    const X11SpareKeycodes::Key u = spare.keyFor(U'ü', 1000);
    ASSERT_NE(e.keycode, 0u);
    ASSERT_NE(u.keycode, 0u);
    EXPECT_NE(e.keycode, u.keycode);
    EXPECT_EQ(e.waitMs, X11SpareKeycodes::kSettleMs) << "a new binding settles before its key is sent";
    EXPECT_EQ(spare.keyFor(U'é', 1000 + X11SpareKeycodes::kSettleMs).keycode, e.keycode);
    EXPECT_EQ(spare.keyFor(U'é', 1000 + X11SpareKeycodes::kSettleMs).waitMs, 0u);
    spare.sent(u.keycode, true, 1010);
    spare.sent(u.keycode, false, 1010);
    spare.sent(e.keycode, true, 1020);
    spare.sent(e.keycode, false, 1020);

    const X11SpareKeycodes::Key early = spare.keyFor(U'✓', 1025);
    EXPECT_EQ(early.keycode, 0u) << "both keys may still be unread";
    EXPECT_EQ(early.waitMs, 1010 + reuse - 1025);
    EXPECT_EQ(freshKeysym(u.keycode, 0), KeySym(XK_udiaeresis));
    EXPECT_EQ(spare.keyFor(U'✓', 1010 + reuse).keycode, u.keycode) << "ü was used longest ago";
    EXPECT_EQ(xkb_keysym_to_utf32(xkb_keysym_t(freshKeysym(u.keycode, 0))), U'✓');
    EXPECT_EQ(freshKeysym(e.keycode, 0), KeySym(XK_eacute));

    spare.sent(e.keycode, true, 1030 + reuse); // é is held down
    EXPECT_EQ(spare.keyFor(U'ß', 1010 + 3 * reuse).keycode, u.keycode) << "a held key keeps its binding";
    EXPECT_EQ(spare.boundKeycode(U'é'), e.keycode);
    EXPECT_EQ(spare.boundKeycode(U'✓'), 0u);

    spare.sent(e.keycode, false, 2000);
    EXPECT_EQ(spare.restoreWait(2000), reuse);
    EXPECT_EQ(spare.restoreWait(2000 + reuse), 0u);
    spare.restore();
    EXPECT_EQ(freshKeysym(e.keycode, 0), KeySym(NoSymbol));
    EXPECT_EQ(freshKeysym(u.keycode, 0), KeySym(NoSymbol));
}

TEST_F(X11Keyboard, NoSpareKeycodeForWhatIsNoCharacter) {
    X11SpareKeycodes spare(m_display);
    for (const char32_t character : {char32_t(0xD800), char32_t(0x110000), U'\b', char32_t(0x85)}) {
        const X11SpareKeycodes::Key key = spare.keyFor(character, 0);
        EXPECT_EQ(key.keycode, 0u) << unsigned(character);
        EXPECT_EQ(key.waitMs, 0u) << unsigned(character);
    }
}

} // namespace
