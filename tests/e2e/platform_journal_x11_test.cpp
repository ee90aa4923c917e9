// The X11 journal backend on a private Xvfb: what it records from XTEST input, what the server
// receives when it plays, the releases when a playback ends, and the stop key.
#include "support/focus_witness.h"
#include "support/journal_test_hooks.h"
#include "support/record_observer.h"
#include "support/xtest_injector.h"
#include "support/xvfb_server.h"

#include <qvplatform/journal.h>
#include <qvplatform/keyboard.h>
#include <qvplatform/tick.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>

#include <X11/keysym.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

using qvtest::describe;
using qvtest::ObservedEvent;
using ::testing::ElementsAreArray;

namespace {

std::vector<std::string> described(const std::vector<ObservedEvent>& events) {
    std::vector<std::string> result;
    for (const auto& event : events) {
        result.push_back(describe(event));
    }
    return result;
}

std::string key(const char* what, unsigned keycode) {
    return std::string(what) + " " + std::to_string(keycode);
}

EVENTMSG keyEvent(UINT message, uint8_t vk, uint8_t scan, uint32_t at, bool extended = false) {
    return EVENTMSG{static_cast<uint16_t>(message), static_cast<uint16_t>(vk | (scan << 8)),
                    static_cast<uint16_t>(extended ? 0x8001 : 1), at};
}

EVENTMSG mouseEvent(UINT message, int x, int y, uint32_t at) {
    return EVENTMSG{static_cast<uint16_t>(message), static_cast<uint16_t>(x), static_cast<uint16_t>(y), at};
}

class X11Journal : public ::testing::Test {
protected:
    void SetUp() override {
        QVTEST_REQUIRE_XVFB(m_server);
        ASSERT_EQ(qv::journal::current().unavailableReason(), nullptr);
        ASSERT_TRUE(m_observer.ok());
        ASSERT_TRUE(m_input.ok());
    }

    int m_argc = 1;
    char m_name[8] = "test";
    char* m_argv[2] = {m_name, nullptr};
    QCoreApplication m_app{m_argc, m_argv};
    qvtest::XvfbServer m_server;
    qvtest::RecordObserver m_observer;
    qvtest::XTestInjector m_input;
};

TEST_F(X11Journal, RecordsKeysWithModifiersButtonsAndMotionWithServerGaps) {
    qvtest::CollectingRecorder recorder;
    const unsigned shift = m_input.keycode(XK_Shift_L);
    const unsigned alt = m_input.keycode(XK_Alt_L);
    const unsigned a = m_input.keycode(XK_a);
    const unsigned f = m_input.keycode(XK_f);
    m_input.key(shift, true);
    m_input.key(a, true, 15);
    m_input.key(a, false, 25);
    m_input.key(shift, false);
    m_input.key(alt, true, 5);
    m_input.key(f, true);
    m_input.key(f, false);
    m_input.key(alt, false);
    m_input.tap(m_input.keycode(XK_F10));
    m_input.tap(m_input.keycode(XK_Right));
    m_input.motion(100, 200, 30);
    m_input.button(1, true);
    m_input.button(1, false, 40);
    m_input.button(3, true);
    m_input.button(3, false);
    m_input.button(2, true);
    m_input.button(2, false);
    m_input.button(4, true); // the wheel: no journal message
    m_input.button(4, false);
    m_input.motion(5, 6);
    m_input.sync();
    const std::size_t expected = 20;
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return recorder.events().size() >= expected; }))
        << recorder.events().size();
    const auto& got = recorder.events();
    const std::vector<EVENTMSG> wanted = {
        keyEvent(WM_KEYDOWN, VK_SHIFT, 0x2A, 0),   keyEvent(WM_KEYDOWN, 'A', 0x1E, 0),
        keyEvent(WM_KEYUP, 'A', 0x1E, 0),          keyEvent(WM_KEYUP, VK_SHIFT, 0x2A, 0),
        keyEvent(WM_SYSKEYDOWN, VK_MENU, 0x38, 0), keyEvent(WM_SYSKEYDOWN, 'F', 0x21, 0),
        keyEvent(WM_SYSKEYUP, 'F', 0x21, 0),       keyEvent(WM_KEYUP, VK_MENU, 0x38, 0), // a key went down meanwhile
        keyEvent(WM_SYSKEYDOWN, VK_F10, 0x44, 0),  keyEvent(WM_SYSKEYUP, VK_F10, 0x44, 0),
        keyEvent(WM_KEYDOWN, 0x27, 0x4D, 0, true), keyEvent(WM_KEYUP, 0x27, 0x4D, 0, true),
        mouseEvent(WM_MOUSEMOVE, 100, 200, 0),     mouseEvent(WM_LBUTTONDOWN, 100, 200, 0),
        mouseEvent(WM_LBUTTONUP, 100, 200, 0),     mouseEvent(WM_RBUTTONDOWN, 100, 200, 0),
        mouseEvent(WM_RBUTTONUP, 100, 200, 0),     mouseEvent(WM_MBUTTONDOWN, 100, 200, 0),
        mouseEvent(WM_MBUTTONUP, 100, 200, 0),     mouseEvent(WM_MOUSEMOVE, 5, 6, 0)};
    ASSERT_EQ(got.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(got[i].message, wanted[i].message) << i;
        EXPECT_EQ(got[i].paramL, wanted[i].paramL) << i;
        EXPECT_EQ(got[i].paramH, wanted[i].paramH) << i;
    }
    // The gaps are the server's, to the millisecond.
    ASSERT_TRUE(m_observer.waitForCount(expected + 2));
    std::vector<ObservedEvent> seen;
    for (const auto& event : m_observer.events()) {
        const bool wheel =
            (event.type == qvtest::kButtonPress || event.type == qvtest::kButtonRelease) && event.detail > 3;
        if (!wheel) {
            seen.push_back(event);
        }
    }
    ASSERT_EQ(seen.size(), expected);
    for (std::size_t i = 1; i < expected; ++i) {
        EXPECT_EQ(got[i].time - got[i - 1].time, seen[i].time - seen[i - 1].time) << i;
    }
    EXPECT_GE(got[1].time - got[0].time, 15u);
    EXPECT_GE(got[14].time - got[13].time, 40u);
    // ... on the tick clock.
    const auto sinceLast = static_cast<int32_t>(GetTickCount() - got.back().time);
    EXPECT_GE(sinceLast, 0);
    EXPECT_LT(sinceLast, 5000);
}

std::vector<std::string> g_notices;

// The media and browser keys are recorded with their codes and played back; a key without a PC key is
// reported once, not lost without a word.
TEST_F(X11Journal, MediaKeysAreRecordedAndPlayedAndAKeyWithoutAPcKeyIsReportedOnce) {
    g_notices.clear();
    qv::journal::setNoticeHandler([](const char* text) { g_notices.emplace_back(text); });
    const unsigned volumeUp = 115 + 8;
    const unsigned nextTrack = 163 + 8;
    const unsigned noPcKey = 247 + 8;
    std::vector<EVENTMSG> recorded;
    {
        qvtest::CollectingRecorder recorder;
        m_input.tap(volumeUp);
        m_input.tap(nextTrack);
        m_input.tap(noPcKey);
        m_input.tap(noPcKey);
        m_input.tap(m_input.keycode(XK_a));
        m_input.sync();
        ASSERT_TRUE(qvtest::dispatchUntil([&] { return recorder.events().size() >= 6; }));
        recorded = recorder.events();
    }
    qv::journal::setNoticeHandler(nullptr);
    const std::vector<EVENTMSG> wanted = {
        keyEvent(WM_KEYDOWN, 0xAF, 0x30, 0, true), keyEvent(WM_KEYUP, 0xAF, 0x30, 0, true),
        keyEvent(WM_KEYDOWN, 0xB0, 0x19, 0, true), keyEvent(WM_KEYUP, 0xB0, 0x19, 0, true),
        keyEvent(WM_KEYDOWN, 'A', 0x1E, 0),        keyEvent(WM_KEYUP, 'A', 0x1E, 0)};
    ASSERT_EQ(recorded.size(), wanted.size());
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        EXPECT_EQ(recorded[i].message, wanted[i].message) << i;
        EXPECT_EQ(recorded[i].paramL, wanted[i].paramL) << i;
        EXPECT_EQ(recorded[i].paramH, wanted[i].paramH) << i;
    }
    EXPECT_THAT(g_notices, ElementsAreArray({std::string("Key not recorded: X keycode 255 has no PC key")}));

    m_observer.waitForQuiet();
    m_observer.clear();
    qvtest::ListPlayer player({wanted[0], wanted[1], wanted[2], wanted[3]});
    player.start();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return !player.playing(); }));
    m_observer.waitForQuiet();
    EXPECT_THAT(described(m_observer.events()),
                ElementsAreArray({key("KeyPress", volumeUp), key("KeyRelease", volumeUp), key("KeyPress", nextTrack),
                                  key("KeyRelease", nextTrack)}));
}

// A character the layout lacks, typed by another program through a keycode it binds for a moment
// (`xdotool type`), is recorded as that character and played back as it.
TEST_F(X11Journal, ACharacterTypedThroughAKeycodeBoundForAMomentIsRecordedAsTheCharacter) {
    std::vector<EVENTMSG> recorded;
    {
        qvtest::CollectingRecorder recorder;
        ASSERT_EQ(std::system("xdotool type --delay 20 'é€' 2>/dev/null"), 0);
        ASSERT_TRUE(qvtest::dispatchUntil([&] { return recorder.events().size() >= 4; }));
        qvtest::dispatchUntil([] { return false; }, 200);
        recorded = recorder.events();
    }
    std::vector<std::pair<uint16_t, uint16_t>> typed;
    for (const EVENTMSG& event : recorded) {
        typed.emplace_back(event.message, event.paramL == 0xE7 ? event.paramH : uint16_t{0xFFFF});
    }
    EXPECT_THAT(typed, ElementsAreArray(std::vector<std::pair<uint16_t, uint16_t>>{
                           {WM_KEYDOWN, 0xE9}, {WM_KEYUP, 0xE9}, {WM_KEYDOWN, 0x20AC}, {WM_KEYUP, 0x20AC}}));

    m_observer.waitForQuiet();
    m_observer.clear();
    for (EVENTMSG& event : recorded) {
        event.time = 0; // all due at once
    }
    qvtest::ListPlayer player(recorded);
    player.start();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return !player.playing(); }));
    m_observer.waitForQuiet();
    const auto seen = m_observer.events();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(m_input.keysymOf(seen[0].detail), 0xE9u);
}

// What was typed and recorded, played again, reaches the server as it was typed.
TEST_F(X11Journal, ARecordedListPlaysBackAsItWasTyped) {
    const unsigned ctrl = m_input.keycode(XK_Control_L);
    const unsigned alt = m_input.keycode(XK_Alt_L);
    const unsigned x = m_input.keycode(XK_x);
    std::vector<EVENTMSG> recorded;
    {
        qvtest::CollectingRecorder recorder;
        m_input.key(alt, true);
        m_input.key(alt, false, 12); // Alt tapped alone: a system key both ways
        m_input.key(ctrl, true, 7);
        m_input.key(alt, true);
        m_input.key(x, true, 3); // with Ctrl no system keys
        m_input.key(x, false, 20);
        m_input.key(alt, false);
        m_input.key(ctrl, false);
        m_input.motion(640, 480, 9);
        m_input.button(1, true, 5);
        m_input.button(1, false, 30);
        m_input.sync();
        ASSERT_TRUE(qvtest::dispatchUntil([&] { return recorder.events().size() >= 11; }));
        recorded = recorder.events();
    }
    EXPECT_EQ(recorded[0].message, WM_SYSKEYDOWN);
    EXPECT_EQ(recorded[1].message, WM_SYSKEYUP);
    EXPECT_EQ(recorded[4].message, WM_KEYDOWN);
    EXPECT_EQ(recorded[4].paramL & 0xFF, 'X');
    m_observer.waitForQuiet();
    const auto typed = m_observer.events();
    m_observer.clear();

    const uint32_t first = recorded.front().time;
    for (auto& event : recorded) {
        event.time -= first;
    }
    qvtest::ListPlayer player(recorded);
    player.start();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return !player.playing(); }));
    m_observer.waitForQuiet();
    const auto played = m_observer.events();
    EXPECT_EQ(described(played), described(typed));
}

// A held key repeats only as often as the list says (each repeat as a release and a press, as clients
// see the keyboard's repeats): the server adds no repeats of its own.
TEST_F(X11Journal, AHeldKeyIsNotRepeatedByTheServer) {
    qvtest::ListPlayer player(
        {keyEvent(WM_KEYDOWN, 'A', 0x1E, 0), keyEvent(WM_KEYDOWN, 'A', 0x1E, 700), keyEvent(WM_KEYUP, 'A', 0x1E, 900)});
    player.start();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return !player.playing(); }));
    m_observer.waitForQuiet();
    EXPECT_THAT(described(m_observer.events()), ElementsAreArray({key("KeyPress", 38), key("KeyRelease", 38),
                                                                  key("KeyPress", 38), key("KeyRelease", 38)}));
}

TEST_F(X11Journal, PlaysKeysMotionAndButtonsThatTheServerReceivesInOrder) {
    qvtest::ListPlayer player({keyEvent(WM_KEYDOWN, VK_SHIFT, 0x2A, 0), keyEvent(WM_KEYDOWN, 'A', 0x1E, 10),
                               keyEvent(WM_KEYUP, 'A', 0x1E, 20), keyEvent(WM_KEYUP, VK_SHIFT, 0x2A, 20),
                               EVENTMSG{6000, 1, 0, 25}, // not input: nothing is sent
                               keyEvent(WM_KEYDOWN, 0x2E, 0x53, 30, true), keyEvent(WM_KEYUP, 0x2E, 0x53, 31, true),
                               keyEvent(WM_KEYDOWN, 0x28, 0x50, 32), // no extended flag: still the arrow
                               keyEvent(WM_KEYUP, 0x28, 0x50, 33), mouseEvent(WM_MOUSEMOVE, 300, 400, 40),
                               mouseEvent(WM_LBUTTONDOWN, 300, 400, 50), mouseEvent(WM_LBUTTONUP, 300, 400, 60),
                               mouseEvent(WM_RBUTTONDOWN, 10, 20, 70), // moves there first
                               mouseEvent(WM_RBUTTONUP, 10, 20, 75), mouseEvent(WM_MOUSEMOVE, 5000, 9000, 80),
                               keyEvent(WM_KEYDOWN, 0xFF, 0x00, 90), keyEvent(WM_KEYUP, 0xFF, 0x00, 90)});
    player.start();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return !player.playing(); }));
    EXPECT_EQ(player.played(), 17u);
    m_observer.waitForQuiet();
    EXPECT_THAT(described(m_observer.events()),
                ElementsAreArray({key("KeyPress", 50), key("KeyPress", 38), key("KeyRelease", 38),
                                  key("KeyRelease", 50), key("KeyPress", 119), key("KeyRelease", 119),
                                  key("KeyPress", 116), key("KeyRelease", 116), std::string("MotionNotify 300,400"),
                                  std::string("ButtonPress 1"), std::string("ButtonRelease 1"),
                                  std::string("MotionNotify 10,20"), std::string("ButtonPress 3"),
                                  std::string("ButtonRelease 3"), std::string("MotionNotify 1279,1023")}));
}

TEST_F(X11Journal, EndOfPlaybackReleasesWhatItLeftPressed) {
    qvtest::ListPlayer player({keyEvent(WM_KEYDOWN, VK_SHIFT, 0x2A, 0), keyEvent(WM_KEYDOWN, VK_CONTROL, 0x1D, 0),
                               keyEvent(WM_KEYUP, VK_CONTROL, 0x1D, 1), mouseEvent(WM_LBUTTONDOWN, 50, 60, 2)});
    player.start();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return !player.playing(); }));
    m_observer.waitForQuiet();
    EXPECT_THAT(described(m_observer.events()),
                ElementsAreArray({key("KeyPress", 50), key("KeyPress", 37), key("KeyRelease", 37),
                                  std::string("MotionNotify 50,60"), std::string("ButtonPress 1"),
                                  key("KeyRelease", 50), std::string("ButtonRelease 1")}));
}

int g_safeStops = 0;

// F12 from another XTEST client (a remote-desktop server, an on-screen keyboard, a test tool) stops a
// playback; the F12 presses the playback itself plays do not.
TEST_F(X11Journal, F12FromAnotherXTestClientStopsALoopingPlaybackButItsOwnF12DoesNot) {
    g_safeStops = 0;
    qv::journal::setSafeStopHandler([] { ++g_safeStops; });
    qvtest::ListPlayer player({keyEvent(WM_KEYDOWN, VK_SHIFT, 0x2A, 0), keyEvent(WM_KEYDOWN, VK_F12, 0x58, 1),
                               keyEvent(WM_KEYUP, VK_F12, 0x58, 1), keyEvent(WM_KEYDOWN, 'B', 0x30, 3),
                               keyEvent(WM_KEYUP, 'B', 0x30, 4)},
                              true);
    player.start();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return player.played() >= 60; }));
    EXPECT_TRUE(player.playing());
    EXPECT_EQ(g_safeStops, 0);

    m_input.tap(m_input.keycode(XK_F12));
    m_input.sync();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return !qv::journal::playbackHookInstalled(); }, 5000));
    qv::journal::setSafeStopHandler(nullptr);
    EXPECT_EQ(player.stopNotices(), 1);
    EXPECT_EQ(g_safeStops, 1);
    m_observer.waitForQuiet();
    EXPECT_THAT(qvtest::keysLeftDown(m_observer.events()), ::testing::IsEmpty());
}

// The F12 that stops a playback reaches no window, as during a recording: a terminal played into does
// not get its escape sequence. The playback's own F12 still reaches the focused window.
TEST_F(X11Journal, TheF12ThatStopsAPlaybackReachesNoWindowButItsOwnF12Does) {
    qvtest::FocusWitness witness;
    ASSERT_TRUE(witness.ok());
    std::vector<EVENTMSG> events = {keyEvent(WM_KEYDOWN, VK_F12, 0x58, 0), keyEvent(WM_KEYUP, VK_F12, 0x58, 1)};
    for (uint32_t i = 0; i < 400; ++i) {
        events.push_back(keyEvent(i % 2 ? WM_KEYUP : WM_KEYDOWN, 'B', 0x30, 10 + i * 5));
    }
    qvtest::ListPlayer player(events, false);
    player.start();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return player.played() >= 20; }));
    const unsigned f12 = m_input.keycode(XK_F12);
    m_input.tap(f12);
    m_input.sync();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return !qv::journal::playbackHookInstalled(); }, 5000));
    EXPECT_EQ(player.stopNotices(), 1);
    ASSERT_TRUE(witness.waitForKeys(2, std::chrono::seconds(5)));
    m_observer.waitForQuiet();
    EXPECT_EQ(witness.pressesOf(f12), 1u) << "the playback's own F12 only";
    EXPECT_GT(witness.pressesOf(m_input.keycode(XK_b)), 0u);
}

// Events all due at once go out in turns of 256 that run at most two turns ahead of the server: a stop
// key from another client ends such a burst after what was already on its way.
TEST_F(X11Journal, F12EndsABurstAfterAtMostThreeTurns) {
    qvtest::ListPlayer player({keyEvent(WM_KEYDOWN, 'B', 0x30, 0), keyEvent(WM_KEYUP, 'B', 0x30, 0)}, true);
    player.start();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return player.played() >= 5000; }));
    const unsigned f12 = m_input.keycode(XK_F12);
    m_input.tap(f12);
    m_input.sync();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return !qv::journal::playbackHookInstalled(); }, 5000));
    EXPECT_EQ(player.stopNotices(), 1);
    m_observer.waitForQuiet();
    // Counted from the raw events: a loaded server may drop some of a flood's RECORD data.
    const auto raw = m_observer.rawKeyEvents();
    const auto seen = described(raw);
    const auto stop = std::find(seen.begin(), seen.end(), key("KeyPress", f12));
    ASSERT_NE(stop, seen.end());
    EXPECT_LE(std::count(stop, seen.end(), key("KeyPress", 56)), 3 * 256 / 2);
    EXPECT_THAT(qvtest::keysLeftDown(raw), ::testing::IsEmpty());
}

// Between events due close together the connection is read at every event; before a long wait it wakes
// the loop again, so a stop key during the wait ends the playback at once, not when the wait is over.
TEST_F(X11Journal, F12DuringALongWaitStopsThePlaybackAtOnce) {
    qvtest::ListPlayer player({keyEvent(WM_KEYDOWN, 'B', 0x30, 0), keyEvent(WM_KEYUP, 'B', 0x30, 5),
                               keyEvent(WM_KEYDOWN, 'B', 0x30, 60000), keyEvent(WM_KEYUP, 'B', 0x30, 60001)});
    player.start();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return player.played() >= 2; }));
    m_input.tap(m_input.keycode(XK_F12));
    m_input.sync();
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return !qv::journal::playbackHookInstalled(); }, 5000));
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_EQ(player.played(), 2u);
    EXPECT_EQ(player.stopNotices(), 1);
}

// Events 20 ms apart: the connection wakes no loop, it is read as each event is due, before it goes. An
// F12 from another XTEST client is seen there: at most the event due as it came still goes.
TEST_F(X11Journal, F12FromAnotherXTestClientStopsAPlaybackOfShortGapsAtTheNextEvent) {
    std::vector<EVENTMSG> events;
    for (uint32_t i = 0; i < 400; ++i) {
        events.push_back(keyEvent(i % 2 == 0 ? WM_KEYDOWN : WM_KEYUP, 'B', 0x30, 20 * i));
    }
    qvtest::ListPlayer player(events);
    player.start();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return player.played() >= 10; }));
    m_input.tap(m_input.keycode(XK_F12));
    m_input.sync();
    const std::size_t playedAtTheTap = player.played();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return !qv::journal::playbackHookInstalled(); }, 5000));
    EXPECT_LE(player.played(), playedAtTheTap + 1);
    EXPECT_EQ(player.stopNotices(), 1);
}

// F12 from the server's own keyboard device stands for the user's keyboard.
TEST_F(X11Journal, F12OnARealKeyboardStopsALoopingPlayback) {
    g_safeStops = 0;
    qv::journal::setSafeStopHandler([] { ++g_safeStops; });
    qvtest::ListPlayer player({keyEvent(WM_KEYDOWN, VK_CONTROL, 0x1D, 0), keyEvent(WM_KEYDOWN, 'B', 0x30, 2),
                               keyEvent(WM_KEYUP, 'B', 0x30, 3)},
                              true);
    player.start();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return player.played() >= 6; }));
    const unsigned f12 = m_input.keycode(XK_F12);
    ASSERT_TRUE(m_input.deviceKey(f12, true));
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return !qv::journal::playbackHookInstalled(); }));
    m_input.deviceKey(f12, false);
    qv::journal::setSafeStopHandler(nullptr);
    EXPECT_EQ(g_safeStops, 1);
    EXPECT_EQ(player.stopNotices(), 1);
    m_observer.waitForQuiet();
    const auto seen = described(m_observer.events());
    const auto stop = std::find(seen.begin(), seen.end(), key("KeyPress", f12));
    ASSERT_NE(stop, seen.end());
    // The stop is noticed at once (only what was on its way follows it), and Ctrl is let go.
    EXPECT_LE(std::count(stop, seen.end(), key("KeyPress", 56)), 1);
    std::vector<std::string> ctrl;
    std::copy_if(stop, seen.end(), std::back_inserter(ctrl), [](const std::string& e) { return e.ends_with(" 37"); });
    ASSERT_FALSE(ctrl.empty());
    EXPECT_EQ(ctrl.back(), key("KeyRelease", 37));
}

TEST_F(X11Journal, CharactersWithoutAKeyAreTypedThroughABorrowedKeycode) {
    const uint16_t packet = 0xE7;
    qvtest::ListPlayer player({EVENTMSG{WM_KEYDOWN, packet, 0x00E9, 0}, EVENTMSG{WM_KEYUP, packet, 0x00E9, 0},
                               EVENTMSG{WM_KEYDOWN, packet, 0xD83D, 1}, EVENTMSG{WM_KEYDOWN, packet, 0xDE00, 1},
                               EVENTMSG{WM_KEYUP, packet, 0xD83D, 1}, EVENTMSG{WM_KEYUP, packet, 0xDE00, 1},
                               EVENTMSG{WM_KEYDOWN, packet, 0xDE00, 2}}); // a lone low surrogate types nothing
    player.start();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return !player.playing(); }));
    m_observer.waitForQuiet();
    const auto seen = m_observer.events();
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].type, qvtest::kKeyPress);
    EXPECT_EQ(seen[1].type, qvtest::kKeyRelease);
    EXPECT_EQ(seen[0].detail, seen[1].detail);
    EXPECT_FALSE(qv::keyboard::keyForXKeycode(seen[0].detail).has_value());
    EXPECT_EQ(m_input.keysymOf(seen[0].detail), 0xE9u);                 // é, while the playback's binding lasts
    EXPECT_EQ(m_input.keysymOf(seen[2].detail), 0x1000000u + 0x1F600u); // U+1F600
    // Given back a little later.
    EXPECT_TRUE(qvtest::dispatchUntil([&] { return m_input.keysymOf(seen[0].detail) == 0; }, 3000));
}

// A program that ends without tearing down gives a borrowed keycode back as it leaves, without waiting for
// the playback's own delay (nor for an event loop that will not run again).
TEST_F(X11Journal, LettingGoForAnExitGivesBorrowedKeycodesBackAtOnce) {
    const uint16_t packet = 0xE7;
    qvtest::ListPlayer player({EVENTMSG{WM_KEYDOWN, packet, 0x00E9, 0}, EVENTMSG{WM_KEYUP, packet, 0x00E9, 0}});
    player.start();
    ASSERT_TRUE(qvtest::dispatchUntil([&] { return !player.playing(); }));
    ASSERT_TRUE(m_observer.waitForCount(2));
    const unsigned borrowed = m_observer.events()[0].detail;
    ASSERT_EQ(m_input.keysymOf(borrowed), 0xE9u) << "still bound a moment after the playback";
    qv::journal::letGoForExit();
    QElapsedTimer waited;
    waited.start();
    while (m_input.keysymOf(borrowed) != 0 && waited.elapsed() < 300) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(m_input.keysymOf(borrowed), 0u);
}

// A hook that waits for playback from inside one of its own calls (as a program's handler may) is
// driven re-entrantly.
int g_reentrantSkips = 0;
bool g_nestedWaitEnded = false;
HHOOK g_reentrantHook = nullptr;
int32_t reentrantPlayer(int16_t code, uint16_t, EVENTMSG* event) {
    if (code == HC_GETNEXT) {
        *event = keyEvent(g_reentrantSkips % 2 == 0 ? WM_KEYDOWN : WM_KEYUP, 'A', 0x1E, GetTickCount());
        return 0;
    }
    if (code == HC_SKIP && ++g_reentrantSkips == 6) {
        UnhookWindowsHookEx(g_reentrantHook);
    } else if (code == HC_SKIP && g_reentrantSkips == 1) {
        g_nestedWaitEnded = qvtest::dispatchUntil([] { return g_reentrantSkips >= 4; }, 5000);
    }
    return 0;
}

TEST_F(X11Journal, PlaybackGoesOnInsideAHookCallThatWaits) {
    g_reentrantSkips = 0;
    g_reentrantHook = SetWindowsHookEx(WH_JOURNALPLAYBACK, reentrantPlayer, nullptr, nullptr);
    ASSERT_TRUE(qvtest::dispatchUntil([] { return !qv::journal::playbackHookInstalled(); }));
    EXPECT_TRUE(g_nestedWaitEnded);
    EXPECT_EQ(g_reentrantSkips, 6);
    m_observer.waitForQuiet();
    EXPECT_THAT(described(m_observer.events()),
                ElementsAreArray({key("KeyPress", 38), key("KeyRelease", 38), key("KeyPress", 38),
                                  key("KeyRelease", 38), key("KeyPress", 38), key("KeyRelease", 38)}));
}

TEST_F(X11Journal, KeybdEventIsSentAtOnce) {
    qv::journal::current().injectKey('A', 0x1E, false, false);
    qv::journal::current().injectKey('A', 0x1E, true, false);
    qv::journal::current().injectKey(0xFF, 0, false, false); // no such key: nothing
    ASSERT_TRUE(m_observer.waitForCount(2));
    m_observer.waitForQuiet();
    EXPECT_THAT(described(m_observer.events()), ElementsAreArray({key("KeyPress", 38), key("KeyRelease", 38)}));
}

} // namespace

namespace {

// Without a Qt event loop, WaitAndDispatchMessages waits on the backend's own sockets.
TEST(X11JournalWithoutEventLoop, PlaysThroughWaitAndDispatchMessages) {
    qvtest::XvfbServer server;
    QVTEST_REQUIRE_XVFB(server);
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    ASSERT_EQ(qv::journal::current().unavailableReason(), nullptr);
    qvtest::RecordObserver observer;
    qvtest::ListPlayer player(
        {keyEvent(WM_KEYDOWN, 'A', 0x1E, 0), keyEvent(WM_KEYUP, 'A', 0x1E, 5), mouseEvent(WM_MOUSEMOVE, 7, 8, 10)});
    player.start();
    while (player.playing()) {
        WaitAndDispatchMessages();
    }
    observer.waitForQuiet();
    EXPECT_THAT(described(observer.events()),
                ElementsAreArray({key("KeyPress", 38), key("KeyRelease", 38), std::string("MotionNotify 7,8")}));
}

} // namespace
