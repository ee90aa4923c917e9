// RECORDFUNC on the in-memory backend: what enters the list, the time base of a fresh recording, the
// filters, the stop key, the status texts and the notifications.
#include "hooks_journal_fixture.h"

#include <gmock/gmock.h>

namespace {

using hookstest::Fields;
using hookstest::line;
using qv::hooks::engine;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr uint16_t kF12 = VK_F12 | (0x58 << 8);

class RecordHookTest : public hookstest::JournalTest {
protected:
    void SetUp() override {
        JournalTest::SetUp();
        ASSERT_EQ(INSTALLFILTER(HOOK_RECORD, 1), 0);
    }
    bool feed(uint16_t message, uint16_t paramL, uint16_t paramH, uint32_t time) {
        return m_backend.feed(EVENTMSG{message, paramL, paramH, time});
    }
};

TEST_F(RecordHookTest, AppendsEachEventAsDeliveredAndShowsIt) {
    m_backend.setNow(52000);
    EXPECT_FALSE(feed(WM_KEYDOWN, 0x1E41, 0, 51990)) << "a recorded event is not passed on";
    EXPECT_EQ(engine().timeBase, 51990u) << "a fresh recording starts at its first event's time";
    EXPECT_EQ(line(0), "Record");
    EXPECT_EQ(line(1), "Time:\t\t51990");
    EXPECT_EQ(line(2), "Message:\tWM_KEYDOWN");
    EXPECT_EQ(line(3), "PRESS F12 To Stop Recording");

    m_backend.advance(40);
    EXPECT_FALSE(feed(WM_LBUTTONDOWN, 640, 400, 52030));
    EXPECT_FALSE(feed(WM_KEYUP, 0x1E41, 0x8000, 0xFFFFFFFF));
    EXPECT_EQ(engine().timeBase, 51990u);
    EXPECT_EQ(line(1), "Time:\t\t-1") << "the time is shown as a signed 32-bit number";
    EXPECT_EQ(line(2), "Message:\tWM_KEYUP");
    EXPECT_THAT(listed(), ElementsAre(Fields{WM_KEYDOWN, 0x1E41, 0, 51990}, Fields{WM_LBUTTONDOWN, 640, 400, 52030},
                                      Fields{WM_KEYUP, 0x1E41, 0x8000, 0xFFFFFFFF}));
    EXPECT_THAT(m_backend.delivered(), IsEmpty());
    EXPECT_TRUE(m_notifications.empty());
}

TEST_F(RecordHookTest, F12EndsTheRecordingWithoutBeingRecorded) {
    bool sentFromInsideTheHook = false;
    m_onRecordEnd = [&](const hookstest::Notification&) {
        sentFromInsideTheHook = qv::journal::recordHookInstalled() == false && line(3) == "Recording Stopped!";
        PRINTMSG(3, "handled");
    };
    feed(WM_KEYDOWN, 0x1E41, 0, 1000);
    feed(WM_KEYDOWN, kF12, 0, 1010);
    EXPECT_THAT(listed(), ElementsAre(Fields{WM_KEYDOWN, 0x1E41, 0, 1000}));
    ASSERT_EQ(recordEnds().size(), 1u);
    EXPECT_EQ(recordEnds()[0].lParam, 0);
    EXPECT_EQ(recordEnds()[0].lines[0], "Off");
    EXPECT_EQ(recordEnds()[0].lines[1], "");
    EXPECT_TRUE(sentFromInsideTheHook);
    EXPECT_EQ(line(3), "handled") << "the handler ran before the hook returned";
    EXPECT_FALSE(engine().recording());
    EXPECT_EQ(m_paints, 1);

    EXPECT_TRUE(feed(WM_KEYUP, kF12, 0, 1020)) << "after the stop, input reaches the system untouched";
    EXPECT_EQ(engine().list().size(), 1u);
    EXPECT_EQ(recordEnds().size(), 1u);
}

TEST_F(RecordHookTest, OnlyAPlainF12PressStops) {
    const Fields others[] = {
        {WM_SYSKEYDOWN, kF12, 0, 1}, // Alt+F12
        {WM_KEYUP, kF12, 0, 2},          {WM_SYSKEYUP, kF12, 0, 3},
        {WM_KEYDOWN, VK_F12 << 8, 0, 4}, // scan code 123, virtual key 0
        {WM_KEYDOWN, VK_F12 - 1, 0, 5},  {WM_CHAR, VK_F12, 0, 6},
    };
    for (const auto& [message, paramL, paramH, time] : others) {
        feed(message, paramL, paramH, time);
    }
    EXPECT_TRUE(engine().recording());
    EXPECT_THAT(listed(), testing::ElementsAreArray(others));
    feed(WM_KEYDOWN, VK_F12, 0x8000, 7); // without its scan code, still the virtual key F12
    EXPECT_FALSE(engine().recording());
    EXPECT_EQ(recordEnds().size(), 1u);
}

struct FilterCase {
    const char* name;
    uint16_t flags;
    bool keyboard;
    bool mouse;
};

class RecordFilterTest : public RecordHookTest, public testing::WithParamInterface<FilterCase> {};

TEST_P(RecordFilterTest, KeepsTheKindsSwitchedOnAndStillStopsOnF12) {
    const FilterCase filter = GetParam();
    setFlags(filter.flags);
    const uint16_t messages[] = {0, 255, 256, 257, 260, 264, 265, 511, 512, 513, 519, 521, 522, EXTRA_EVENT};
    std::vector<Fields> expected;
    for (const uint16_t message : messages) {
        feed(message, 7, 9, message);
        const bool keyboard = message >= 256 && message <= 264;
        const bool mouse = message >= 512 && message <= 521;
        if ((!keyboard || filter.keyboard) && (!mouse || filter.mouse)) {
            expected.push_back(Fields{message, 7, 9, message});
        }
    }
    EXPECT_EQ(listed(), expected);
    EXPECT_TRUE(engine().recording());
    feed(WM_KEYDOWN, kF12, 0, 2000);
    EXPECT_FALSE(engine().recording());
    EXPECT_EQ(recordEnds().size(), 1u);
    EXPECT_EQ(listed(), expected) << "F12 is never recorded";
}

INSTANTIATE_TEST_SUITE_P(Switches, RecordFilterTest,
                         testing::Values(FilterCase{"Both", OPT_RECORD_KEYBOARD | OPT_RECORD_MOUSE, true, true},
                                         FilterCase{"KeyboardOnly", OPT_RECORD_KEYBOARD, true, false},
                                         FilterCase{"MouseOnly", OPT_RECORD_MOUSE, false, true},
                                         FilterCase{"Neither", OPT_PLAY_FAST, false, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(RecordHookTest, SkipsEveryEventWhilePlaying) {
    load({{WM_KEYDOWN, 0x1E41, 0, 500}});
    ASSERT_EQ(INSTALLFILTER(HOOK_PLAYBACK, 1), 0);
    EXPECT_FALSE(feed(WM_KEYDOWN, 0x2042, 0, 1000)) << "neither recorded nor passed on";
    EXPECT_FALSE(feed(WM_KEYDOWN, kF12, 0, 1001)) << "not even the stop key";
    EXPECT_EQ(line(0), "Record");
    EXPECT_EQ(line(4), "Skipping Recording during Playback");
    EXPECT_THAT(listed(), ElementsAre(Fields{WM_KEYDOWN, 0x1E41, 0, 500}));
    EXPECT_TRUE(engine().recording());
    EXPECT_TRUE(m_notifications.empty());
}

// A record hook installed before the engine's: it comes after it in the chain.
int32_t g_laterHookCalls = 0;
int16_t g_laterHookCode = 0;
int32_t laterRecordHook(int16_t code, uint16_t, EVENTMSG*) {
    ++g_laterHookCalls;
    g_laterHookCode = code;
    return 0;
}

TEST_F(RecordHookTest, PassesOnlyNegativeCodesOn) {
    INSTALLFILTER(HOOK_RECORD, 0);
    HHOOK later = SetWindowsHookEx(WH_JOURNALRECORD, &laterRecordHook, nullptr, nullptr);
    INSTALLFILTER(HOOK_RECORD, 1);
    g_laterHookCalls = 0;

    feed(WM_KEYDOWN, 0x1E41, 0, 1000);
    EXPECT_EQ(g_laterHookCalls, 0) << "recorded events stop at the recorder";

    EVENTMSG event{WM_KEYDOWN, 0x2042, 0, 1001};
    PRINTMSG(0, "");
    RECORDFUNC(-1, 0, &event);
    EXPECT_EQ(g_laterHookCalls, 1);
    EXPECT_EQ(g_laterHookCode, -1);
    EXPECT_EQ(line(0), "Record");
    EXPECT_EQ(engine().list().size(), 1u);
    UnhookWindowsHookEx(later);
}

TEST_F(RecordHookTest, RunningOutOfMemoryEndsTheRecordingAndKeepsWhatWasRecorded) {
    engine().setEventLimit(2);
    feed(WM_KEYDOWN, 0x1E41, 0, 1000);
    feed(WM_KEYUP, 0x1E41, 0, 1010);
    EXPECT_TRUE(recordEnds().empty());
    feed(WM_KEYDOWN, 0x2042, 0, 1020);
    EXPECT_FALSE(engine().recording());
    ASSERT_EQ(recordEnds().size(), 1u);
    EXPECT_EQ(recordEnds()[0].lines[4], "No Memory Available");
    EXPECT_EQ(recordEnds()[0].lines[0], "Off");
    EXPECT_FALSE(recordEnds()[0].recordInstalled);
    EXPECT_THAT(listed(), ElementsAre(Fields{WM_KEYDOWN, 0x1E41, 0, 1000}, Fields{WM_KEYUP, 0x1E41, 0, 1010}));
}

TEST_F(RecordHookTest, EachFreshRecordingTakesItsOwnTimeBase) {
    m_backend.setNow(7000);
    feed(WM_MOUSEMOVE, 1, 2, 6998);
    feed(WM_KEYDOWN, kF12, 0, 7005);
    DELETEMSG();
    m_backend.setNow(90000);
    INSTALLFILTER(HOOK_RECORD, 1);
    m_backend.advance(3);
    feed(WM_MOUSEMOVE, 3, 4, 90001);
    EXPECT_EQ(engine().timeBase, 90001u);
    EXPECT_THAT(listed(), ElementsAre(Fields{WM_MOUSEMOVE, 3, 4, 90001}));
}

TEST_F(RecordHookTest, EventsThatReachTheHookLateStillReplayWithTheirGaps) {
    m_backend.setNow(5000); // three events of the last 30 ms, handed over together
    feed(WM_KEYDOWN, 0x1E41, 0, 4970);
    feed(WM_KEYUP, 0x1E41, 0, 4980);
    feed(WM_KEYDOWN, 0x2042, 0, 5000);
    feed(WM_KEYDOWN, kF12, 0, 5001);
    m_backend.setNow(8000);
    ASSERT_EQ(INSTALLFILTER(HOOK_PLAYBACK, 1), 0);
    m_backend.runPlayback();
    std::vector<uint32_t> at;
    for (const auto& item : m_backend.delivered()) {
        at.push_back(item.at);
    }
    EXPECT_THAT(at, ElementsAre(8000, 8010, 8030));
}

} // namespace
