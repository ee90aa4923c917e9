// PLAYBACKFUNC on the in-memory backend: delays and delivery times on the virtual clock, the fetch
// counter, the end of the list, extra events with the main window pausing and resuming the hook,
// loops started from the end notification, errors, and the safe stop.
#include "hooks_journal_fixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <random>
#include <tuple>

namespace {

using hookstest::Fields;
using hookstest::line;
using qv::hooks::engine;
using testing::ElementsAre;
using testing::IsEmpty;

// message, paramL, time handed to the system, clock at delivery.
using Delivery = std::tuple<uint16_t, uint16_t, uint32_t, uint32_t>;

EventRecord key(uint16_t paramL, uint32_t time) {
    return {WM_KEYDOWN, paramL, 0, time};
}
EventRecord extra(uint16_t kind, uint32_t number) {
    return {EXTRA_EVENT, kind, 0, number};
}

class PlaybackHookTest : public hookstest::JournalTest {
protected:
    void play(const std::vector<EventRecord>& events) {
        load(events);
        ASSERT_EQ(INSTALLFILTER(HOOK_PLAYBACK, 1), 0);
        m_backend.runPlayback();
    }
    static int32_t call(int16_t code, EVENTMSG& event) { return PLAYBACKFUNC(code, 0, &event); }
};

struct TimingCase {
    const char* name;
    uint32_t start;
    uint16_t flags;
    std::vector<uint32_t> times;
    std::vector<std::pair<uint32_t, uint32_t>> expected; // time handed over, clock at delivery
    double speed = 1.0;                                  // QVHOOKSPLAYSPEED
};

class PlaybackTimingTest : public PlaybackHookTest, public testing::WithParamInterface<TimingCase> {};

TEST_P(PlaybackTimingTest, DeliversEachRecordAtItsDueTime) {
    const TimingCase& timing = GetParam();
    setFlags(timing.flags);
    ASSERT_EQ(QVHOOKSPLAYSPEED(timing.speed), 1);
    m_backend.setNow(timing.start);
    std::vector<EventRecord> events;
    std::vector<Delivery> expected;
    for (std::size_t i = 0; i < timing.times.size(); ++i) {
        const auto paramL = static_cast<uint16_t>(0x1E41 + i);
        events.push_back(key(paramL, timing.times[i]));
        expected.emplace_back(WM_KEYDOWN, paramL, timing.expected[i].first, timing.expected[i].second);
    }
    play(events);
    EXPECT_EQ(delivered(), expected);
    ASSERT_EQ(playEnds().size(), 1u);
    EXPECT_EQ(playEnds()[0].at, timing.expected.back().second);
    EXPECT_FALSE(playEnds()[0].playbackInstalled) << "the hook is gone before the end is announced";
    EXPECT_EQ(playEnds()[0].lines[0], "Off");
    EXPECT_EQ(playEnds()[0].lines[3], "") << "removing the hook empties lines 1-3 again";
    EXPECT_FALSE(engine().playing());
    EXPECT_FALSE(engine().hasCursor());
    EXPECT_THAT(extraEvents(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Lists, PlaybackTimingTest,
    testing::Values(
        TimingCase{"OneRecord", 1000, 0, {5000}, {{1000, 1000}}},
        TimingCase{"RecordedGapsKept",
                   1000,
                   0,
                   {5000, 5010, 5030, 5030, 5100},
                   {{1000, 1000}, {1010, 1010}, {1030, 1030}, {1030, 1030}, {1100, 1100}}},
        TimingCase{"EarlierThanItsPredecessorPlaysAtOnceAndShiftsNothing",
                   1000,
                   0,
                   {0, 50, 30, 60, 100},
                   {{1000, 1000}, {1050, 1050}, {1050, 1050}, {1060, 1060}, {1100, 1100}}},
        TimingCase{"FastPlayDueAtOnce",
                   1000,
                   OPT_PLAY_FAST,
                   {0, 50, 30, 600},
                   {{1000, 1000}, {1000, 1000}, {1000, 1000}, {1000, 1000}}},
        TimingCase{"TimesAcrossTheWrapOfTheTickCount", 1000, 0, {0xFFFFFFF0u, 0x10}, {{1000, 1000}, {1032, 1032}}},
        TimingCase{"ClockAcrossTheWrap", 0xFFFFFFF0u, 0, {0, 40}, {{0xFFFFFFF0u, 0xFFFFFFF0u}, {0x18, 0x18}}},
        TimingCase{"GapOfHalfTheTickRangeCountsAsPast", 1000, 0, {0, 0x80000001u}, {{1000, 1000}, {1000, 1000}}},
        TimingCase{"SpeedTwoHalvesEveryGapRoundedToTheNearestMillisecond",
                   1000,
                   0,
                   {5000, 5010, 5030, 5031, 5100},
                   {{1000, 1000}, {1005, 1005}, {1015, 1015}, {1016, 1016}, {1050, 1050}},
                   2.0},
        TimingCase{"SpeedHalfDoublesEveryGap", 1000, 0, {0, 10, 35}, {{1000, 1000}, {1020, 1020}, {1070, 1070}}, 0.5},
        TimingCase{"SpeedAcrossTheWrapOfTheTickCount", 1000, 0, {0xFFFFFFF0u, 0x10}, {{1000, 1000}, {1016, 1016}}, 2.0},
        TimingCase{"FastPlayStaysAtOnceAtAnySpeed",
                   1000,
                   OPT_PLAY_FAST,
                   {0, 50, 600},
                   {{1000, 1000}, {1000, 1000}, {1000, 1000}},
                   0.25}),
    [](const auto& info) { return info.param.name; });

TEST_F(PlaybackHookTest, FetchReturnsTheDelayAndCountsTheFetchesOfTheCurrentEvent) {
    load({{WM_KEYDOWN, 0x1E41, 0x8000, 300}, {WM_LBUTTONDOWN, 640, 400, 310}});
    ASSERT_EQ(INSTALLFILTER(HOOK_PLAYBACK, 1), 0);
    m_backend.setNow(2000);
    EVENTMSG event{};
    EXPECT_EQ(call(HC_GETNEXT, event), 0);
    EXPECT_EQ(hookstest::fields(event), (Fields{WM_KEYDOWN, 0x1E41, 0x8000, 2000}));
    EXPECT_EQ(line(0), "Playback");
    EXPECT_EQ(line(3), "Playing Event 1 times");
    EXPECT_EQ(call(HC_GETNEXT, event), 0);
    EXPECT_EQ(line(3), "Playing Event 2 times");
    EXPECT_EQ(call(HC_SKIP, event), 0);

    EXPECT_EQ(call(HC_GETNEXT, event), 10);
    EXPECT_EQ(hookstest::fields(event), (Fields{WM_LBUTTONDOWN, 640, 400, 2010}));
    EXPECT_EQ(line(3), "Playing Event 1 times");
    m_backend.advance(4);
    EXPECT_EQ(call(HC_GETNEXT, event), 6);
    EXPECT_EQ(line(3), "Playing Event 2 times");
    m_backend.advance(50); // the system came back late
    EXPECT_EQ(call(HC_GETNEXT, event), 0);
    EXPECT_EQ(event.time, 2054u) << "an overdue event is stamped with the present";
    EXPECT_EQ(line(3), "Playing Event 3 times");
    EXPECT_TRUE(playEnds().empty());

    EXPECT_EQ(call(HC_SKIP, event), 0);
    EXPECT_EQ(playEnds().size(), 1u);
    EXPECT_FALSE(engine().playing());
}

// A playback hook installed before the engine's: it comes after it in the chain.
std::vector<int16_t> g_laterCodes;
int32_t laterPlaybackHook(int16_t code, uint16_t, EVENTMSG*) {
    g_laterCodes.push_back(code);
    return 77;
}

TEST_F(PlaybackHookTest, PassesOnNegativeAndUnknownCodesButNeverAFetch) {
    HHOOK later = SetWindowsHookEx(WH_JOURNALPLAYBACK, &laterPlaybackHook, nullptr, nullptr);
    load({key(1, 0), key(2, 5), key(3, 9)});
    INSTALLFILTER(HOOK_PLAYBACK, 1);
    g_laterCodes.clear();
    EVENTMSG event{};
    EXPECT_EQ(call(-1, event), 77);
    EXPECT_FALSE(engine().hasCursor()) << "a negative code does not start the playback";
    EXPECT_EQ(call(HC_GETNEXT, event), 0);
    EXPECT_EQ(call(HC_NOREMOVE, event), 77);
    EXPECT_EQ(call(HC_SYSMODALON, event), 77);
    EXPECT_EQ(call(HC_SKIP, event), 77) << "moving onto an ordinary record passes the call on";
    EXPECT_EQ(call(HC_GETNEXT, event), 5);
    EXPECT_THAT(g_laterCodes, ElementsAre(-1, HC_NOREMOVE, HC_SYSMODALON, HC_SKIP));
    UnhookWindowsHookEx(later);
}

struct RefusalCase {
    const char* name;
    bool withEvents;
    bool recording;
};

class PlaybackRefusalTest : public PlaybackHookTest, public testing::WithParamInterface<RefusalCase> {};

TEST_P(PlaybackRefusalTest, FirstCallRemovesTheHookAndEndsThePlayback) {
    const RefusalCase refusal = GetParam();
    if (refusal.withEvents) {
        load({key(1, 0), key(2, 10)});
    }
    if (refusal.recording) {
        ASSERT_EQ(INSTALLFILTER(HOOK_RECORD, 1), 0);
    }
    ASSERT_EQ(INSTALLFILTER(HOOK_PLAYBACK, 1), 0);
    EXPECT_EQ(m_backend.runPlayback(), 0u);
    EXPECT_THAT(m_backend.delivered(), IsEmpty());
    ASSERT_EQ(playEnds().size(), 1u);
    EXPECT_EQ(playEnds()[0].lines[4], "Error: No recorded Events to Playback or Record in Progress");
    EXPECT_EQ(playEnds()[0].lines[0], "Off");
    EXPECT_FALSE(playEnds()[0].playbackInstalled);
    EXPECT_FALSE(engine().playing());
    EXPECT_FALSE(engine().hasCursor());
    EXPECT_EQ(engine().recording(), refusal.recording);
    EXPECT_EQ(engine().list().size(), refusal.withEvents ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(States, PlaybackRefusalTest,
                         testing::Values(RefusalCase{"EmptyList", false, false},
                                         RefusalCase{"WhileRecording", true, true},
                                         RefusalCase{"EmptyListWhileRecording", false, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PlaybackHookTest, ExtraEventAtTheHeadIsHandedOverButNeverSent) {
    load({extra(EXTRA_TEXT, 3), key(0x1E41, 3), key(0x2042, 13)});
    ASSERT_EQ(INSTALLFILTER(HOOK_PLAYBACK, 1), 0);
    EVENTMSG event{};
    EXPECT_EQ(call(HC_GETNEXT, event), 0);
    EXPECT_EQ(hookstest::fields(event), (Fields{EXTRA_EVENT, EXTRA_TEXT, 0, 1000}));
    m_backend.runPlayback();
    EXPECT_THAT(extraEvents(), IsEmpty());
    EXPECT_THAT(delivered(),
                ElementsAre(Delivery{WM_KEYDOWN, 0x1E41, 1000, 1000}, Delivery{WM_KEYDOWN, 0x2042, 1010, 1010}));
    EXPECT_EQ(playEnds().size(), 1u);
}

TEST_F(PlaybackHookTest, ListBeginningWithExtraEventsStartsAtItsFirstInputRecord) {
    // The loaded list's time base is the extra event's file number; waiting from it would hold the
    // first key for almost 1000 s.
    load({extra(EXTRA_TEXT, 1), extra(EXTRA_SOUND, 2), key(0x1E41, 1000000), key(0x2042, 1000050)});
    ASSERT_EQ(INSTALLFILTER(HOOK_PLAYBACK, 1), 0);
    m_backend.runPlayback();
    EXPECT_THAT(delivered(),
                ElementsAre(Delivery{WM_KEYDOWN, 0x1E41, 1000, 1000}, Delivery{WM_KEYDOWN, 0x2042, 1050, 1050}));
}

// The main window's handling of an extra event: pause the hook, show something, resume.
class ExtraEventTest : public PlaybackHookTest {
protected:
    void SetUp() override {
        PlaybackHookTest::SetUp();
        m_onExtraEvent = [this](const hookstest::Notification&) {
            INSTALLFILTER(HOOK_PLAYBACK, 0);
            m_pausedWithCursor.push_back(!qv::journal::playbackHookInstalled() && engine().hasCursor());
            PRINTMSG(3, "showing");
            m_backend.advance(m_holdUp);
            INSTALLFILTER(HOOK_PLAYBACK, 1);
        };
    }
    uint32_t m_holdUp = 0;
    std::vector<bool> m_pausedWithCursor;
};

TEST_F(ExtraEventTest, EachOfTwoExtraEventsInARowIsSentOnce) {
    play({key(1, 100), extra(EXTRA_TEXT, 7), extra(EXTRA_PICTURE, 70000), key(2, 120), extra(EXTRA_VIDEO, 9)});
    const auto sent = extraEvents();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(std::tuple(sent[0].wParam, sent[0].lParam), std::tuple(WPARAM{EXTRA_TEXT}, LPARAM{7}));
    EXPECT_EQ(std::tuple(sent[1].wParam, sent[1].lParam), std::tuple(WPARAM{EXTRA_PICTURE}, LPARAM{70000}));
    EXPECT_EQ(std::tuple(sent[2].wParam, sent[2].lParam), std::tuple(WPARAM{EXTRA_VIDEO}, LPARAM{9}));
    EXPECT_EQ(sent[0].at, 1000u);
    EXPECT_THAT(m_pausedWithCursor, ElementsAre(true, true, true));
    // After each pause the keys held are pressed again.
    EXPECT_THAT(delivered(), ElementsAre(Delivery{WM_KEYDOWN, 1, 1000, 1000}, Delivery{WM_KEYDOWN, 1, 1000, 1000},
                                         Delivery{WM_KEYDOWN, 1, 1000, 1000}, Delivery{WM_KEYDOWN, 2, 1020, 1020},
                                         Delivery{WM_KEYDOWN, 1, 1020, 1020}, Delivery{WM_KEYDOWN, 2, 1020, 1020}));
    ASSERT_EQ(playEnds().size(), 1u) << "an extra event as the last record ends the list as usual";
    EXPECT_EQ(playEnds()[0].at, 1020u);
}

TEST_F(ExtraEventTest, PlaybackGoesOnWithTheExtraEventsOwnRecord) {
    // A file number far beyond the recorded times: the extra event's record still goes at once.
    load({key(1, 100), extra(EXTRA_SOUND, 500000), key(2, 110)});
    ASSERT_EQ(INSTALLFILTER(HOOK_PLAYBACK, 1), 0);
    EVENTMSG event{};
    EXPECT_EQ(call(HC_GETNEXT, event), 0);
    EXPECT_EQ(call(HC_SKIP, event), 0) << "moving onto an extra event answers 0 after the main window's turn";
    EXPECT_EQ(extraEvents().size(), 1u);
    EXPECT_EQ(extraEvents()[0].lines[3], "Playing Event 1 times") << "sent before anything else is written";
    EXPECT_TRUE(engine().playing()) << "resumed";
    EXPECT_EQ(line(0), "On");

    EXPECT_EQ(call(HC_GETNEXT, event), 0);
    EXPECT_EQ(hookstest::fields(event), (Fields{WM_KEYDOWN, 1, 0, 1000})) << "the key held, pressed again";
    EXPECT_EQ(call(HC_SKIP, event), 0);
    EXPECT_EQ(call(HC_GETNEXT, event), 0);
    EXPECT_EQ(hookstest::fields(event), (Fields{EXTRA_EVENT, EXTRA_SOUND, 0, 1000}));
    EXPECT_EQ(line(3), "Playing Event 1 times");
    EXPECT_EQ(call(HC_SKIP, event), 0);
    EXPECT_EQ(call(HC_GETNEXT, event), 10);
    EXPECT_EQ(hookstest::fields(event), (Fields{WM_KEYDOWN, 2, 0, 1010}));
    EXPECT_EQ(extraEvents().size(), 1u);
}

TEST_F(ExtraEventTest, RecordsAfterAnExtraEventKeepTheirGapsHoweverLongItHolds) {
    m_holdUp = 25;
    play({key(1, 0), extra(EXTRA_TEXT, 1), key(2, 10), key(3, 20), key(4, 30), key(5, 100)});
    EXPECT_THAT(delivered(), ElementsAre(Delivery{WM_KEYDOWN, 1, 1000, 1000}, Delivery{WM_KEYDOWN, 1, 1025, 1025},
                                         Delivery{WM_KEYDOWN, 2, 1035, 1035}, Delivery{WM_KEYDOWN, 3, 1045, 1045},
                                         Delivery{WM_KEYDOWN, 4, 1055, 1055}, Delivery{WM_KEYDOWN, 5, 1125, 1125}));
    EXPECT_EQ(playEnds().size(), 1u);
}

// A Shift and a drag held across an extra event: the pause lets them go, the resume presses them again
// (the drag's button where the pointer had got to) before the list goes on; what was released before
// the pause is not pressed again.
TEST_F(ExtraEventTest, KeysAndButtonsHeldAtThePauseArePressedAgainOnResume) {
    const uint16_t shift = 0x2A10;
    const uint16_t a = 0x1E41;
    const uint16_t right = 0x4D27;
    m_holdUp = 40;
    play({{WM_KEYDOWN, shift, 1, 0},
          {WM_KEYDOWN, right, 0x8001, 1},
          {WM_KEYDOWN, a, 1, 2},
          {WM_KEYUP, a, 1, 3},
          {WM_LBUTTONDOWN, 10, 20, 4},
          {WM_MOUSEMOVE, 30, 40, 5},
          extra(EXTRA_TEXT, 1),
          {WM_MOUSEMOVE, 50, 60, 60},
          {WM_LBUTTONUP, 50, 60, 61},
          {WM_KEYUP, right, 0x8001, 62},
          {WM_KEYUP, shift, 1, 63}});
    std::vector<Fields> seen;
    for (const auto& item : m_backend.delivered()) {
        seen.push_back(hookstest::fields(item.event));
    }
    EXPECT_THAT(seen, ElementsAre(Fields{WM_KEYDOWN, shift, 1, 1000}, Fields{WM_KEYDOWN, right, 0x8001, 1001},
                                  Fields{WM_KEYDOWN, a, 1, 1002}, Fields{WM_KEYUP, a, 1, 1003},
                                  Fields{WM_LBUTTONDOWN, 10, 20, 1004}, Fields{WM_MOUSEMOVE, 30, 40, 1005},
                                  Fields{WM_KEYDOWN, shift, 1, 1045}, Fields{WM_KEYDOWN, right, 0x8001, 1045},
                                  Fields{WM_LBUTTONDOWN, 30, 40, 1045}, Fields{WM_MOUSEMOVE, 50, 60, 1100},
                                  Fields{WM_LBUTTONUP, 50, 60, 1101}, Fields{WM_KEYUP, right, 0x8001, 1102},
                                  Fields{WM_KEYUP, shift, 1, 1103}));
    EXPECT_EQ(playEnds().size(), 1u);
}

// A playback that ended, or was stopped, holds nothing: the next one presses nothing again.
TEST_F(ExtraEventTest, ANewPlaybackPressesNothingFromTheLastOne) {
    load({{WM_KEYDOWN, 0x2A10, 1, 0}, extra(EXTRA_TEXT, 1), {WM_KEYDOWN, 0x1E41, 1, 10}});
    ASSERT_EQ(INSTALLFILTER(HOOK_PLAYBACK, 1), 0);
    m_backend.runPlayback(1);
    qv::journal::safeStop();
    ASSERT_EQ(INSTALLFILTER(HOOK_PLAYBACK, 1), 0);
    m_backend.runPlayback();
    std::vector<uint16_t> keys;
    for (const auto& item : m_backend.delivered()) {
        keys.push_back(item.event.paramL);
    }
    EXPECT_THAT(keys, ElementsAre(0x2A10, 0x2A10, 0x2A10, 0x1E41)) << "the second playback's own Shift, pressed "
                                                                      "again after its own extra event";
}

TEST_F(ExtraEventTest, SpeedScalesTheRecordedGapsButNotTheTimeAnExtraEventHolds) {
    m_holdUp = 25;
    ASSERT_EQ(QVHOOKSPLAYSPEED(2.0), 1);
    play({key(1, 0), extra(EXTRA_TEXT, 1), key(2, 10), key(3, 20)});
    EXPECT_THAT(delivered(), ElementsAre(Delivery{WM_KEYDOWN, 1, 1000, 1000}, Delivery{WM_KEYDOWN, 1, 1025, 1025},
                                         Delivery{WM_KEYDOWN, 2, 1030, 1030}, Delivery{WM_KEYDOWN, 3, 1035, 1035}));
}

TEST_F(PlaybackHookTest, SpeedCountsFromTheFirstInputRecordOfAListBeginningWithExtraEvents) {
    ASSERT_EQ(QVHOOKSPLAYSPEED(2.0), 1);
    play({extra(EXTRA_TEXT, 1), key(0x1E41, 1000000), key(0x2042, 1000050)});
    EXPECT_THAT(delivered(),
                ElementsAre(Delivery{WM_KEYDOWN, 0x1E41, 1000, 1000}, Delivery{WM_KEYDOWN, 0x2042, 1025, 1025}));
}

TEST_F(PlaybackHookTest, SpeedThatIsNotAboveZeroIsRefusedAndTheLastOneKept) {
    ASSERT_EQ(QVHOOKSPLAYSPEED(4.0), 1);
    for (const double refused : {0.0, -2.0, std::nan("")}) {
        EXPECT_EQ(QVHOOKSPLAYSPEED(refused), 0) << refused;
    }
    play({key(1, 0), key(2, 40)});
    EXPECT_THAT(delivered(), ElementsAre(Delivery{WM_KEYDOWN, 1, 1000, 1000}, Delivery{WM_KEYDOWN, 2, 1010, 1010}));
}

TEST_F(PlaybackHookTest, ListSpanCountsTheEventsAndTheTimeFromFirstToLast) {
    uint32_t events = 7;
    uint32_t milliseconds = 7;
    EXPECT_EQ(QVHOOKSLISTSPAN(&events, &milliseconds), 0);
    EXPECT_EQ(std::tuple(events, milliseconds), std::tuple(0u, 0u));
    load({key(1, 0xFFFFFFF0u), key(2, 5), key(3, 0x30)});
    EXPECT_EQ(QVHOOKSLISTSPAN(&events, &milliseconds), 1);
    EXPECT_EQ(std::tuple(events, milliseconds), std::tuple(3u, 0x40u));
}

TEST_F(PlaybackHookTest, PauseByTheProgramKeepsTheCursorAndTheFirstStartsOffset) {
    load({key(1, 0), key(2, 10), key(3, 20), key(4, 500)});
    ASSERT_EQ(INSTALLFILTER(HOOK_PLAYBACK, 1), 0);
    EXPECT_EQ(m_backend.runPlayback(2), 2u);
    INSTALLFILTER(HOOK_PLAYBACK, 0);
    EXPECT_TRUE(engine().hasCursor());
    m_backend.advance(200);
    ASSERT_EQ(INSTALLFILTER(HOOK_PLAYBACK, 1), 0);
    m_backend.runPlayback();
    EXPECT_THAT(delivered(), ElementsAre(Delivery{WM_KEYDOWN, 1, 1000, 1000}, Delivery{WM_KEYDOWN, 2, 1010, 1010},
                                         Delivery{WM_KEYDOWN, 1, 1210, 1210}, Delivery{WM_KEYDOWN, 2, 1210, 1210},
                                         Delivery{WM_KEYDOWN, 3, 1210, 1210}, Delivery{WM_KEYDOWN, 4, 1500, 1500}));
    EXPECT_EQ(playEnds().size(), 1u);
}

TEST_F(PlaybackHookTest, LoopStartedAgainFromTheEndNotificationBeginsAtTheHead) {
    int repetitions = 1;
    m_onPlayEnd = [&](const hookstest::Notification&) {
        if (repetitions < 3) {
            ++repetitions;
            INSTALLFILTER(HOOK_PLAYBACK, 1);
        }
    };
    play({key(1, 500), key(2, 510), key(3, 530)});
    EXPECT_THAT(delivered(), ElementsAre(Delivery{WM_KEYDOWN, 1, 1000, 1000}, Delivery{WM_KEYDOWN, 2, 1010, 1010},
                                         Delivery{WM_KEYDOWN, 3, 1030, 1030}, Delivery{WM_KEYDOWN, 1, 1030, 1030},
                                         Delivery{WM_KEYDOWN, 2, 1040, 1040}, Delivery{WM_KEYDOWN, 3, 1060, 1060},
                                         Delivery{WM_KEYDOWN, 1, 1060, 1060}, Delivery{WM_KEYDOWN, 2, 1070, 1070},
                                         Delivery{WM_KEYDOWN, 3, 1090, 1090}));
    EXPECT_EQ(playEnds().size(), 3u);
    EXPECT_FALSE(engine().playing());
}

TEST_F(PlaybackHookTest, SafeStopEndsALoopingPlaybackAndTheNextPlayStartsAtTheHead) {
    bool looping = true;
    m_onPlayEnd = [&](const hookstest::Notification&) {
        if (looping) {
            INSTALLFILTER(HOOK_PLAYBACK, 1);
        }
    };
    load({key(1, 0), key(2, 10), key(3, 20)});
    ASSERT_EQ(INSTALLFILTER(HOOK_PLAYBACK, 1), 0);
    EXPECT_EQ(m_backend.runPlayback(5), 5u) << "into the second repetition";
    qv::journal::safeStop();
    EXPECT_FALSE(engine().playing());
    EXPECT_FALSE(engine().hasCursor());
    EXPECT_FALSE(qv::journal::playbackHookInstalled());
    EXPECT_EQ(line(0), "Off");
    EXPECT_EQ(playEnds().size(), 1u) << "no end notification, which would start the loop over";
    EXPECT_EQ(m_backend.runPlayback(), 0u);

    looping = false;
    m_backend.clearDelivered();
    m_backend.setNow(5000);
    ASSERT_EQ(INSTALLFILTER(HOOK_PLAYBACK, 1), 0);
    m_backend.runPlayback();
    EXPECT_THAT(delivered(), ElementsAre(Delivery{WM_KEYDOWN, 1, 5000, 5000}, Delivery{WM_KEYDOWN, 2, 5010, 5010},
                                         Delivery{WM_KEYDOWN, 3, 5020, 5020}));
    EXPECT_EQ(playEnds().size(), 2u);
}

TEST_F(PlaybackHookTest, RecordingWorksAgainAfterASafeStop) {
    load({key(1, 0), key(2, 10)});
    ASSERT_EQ(INSTALLFILTER(HOOK_PLAYBACK, 1), 0);
    m_backend.runPlayback(1);
    qv::journal::safeStop();
    DELETEMSG();
    ASSERT_EQ(INSTALLFILTER(HOOK_RECORD, 1), 0);
    m_backend.feed(EVENTMSG{WM_KEYDOWN, 0x1E41, 0, 1000});
    EXPECT_EQ(line(4), "");
    EXPECT_THAT(listed(), ElementsAre(Fields{WM_KEYDOWN, 0x1E41, 0, 1000}));
}

} // namespace

namespace {

// An hour of recorded typing with gaps of 1 to 400 ms, started so that the tick count wraps half way:
// every event is handed over at its own millisecond, none early, none late, however long it runs.
TEST_F(PlaybackHookTest, AnHourLongMacroKeepsEveryGapToTheMillisecond) {
    std::mt19937 random(17);
    std::uniform_int_distribution<uint32_t> gap(1, 400);
    std::vector<EventRecord> events;
    for (uint32_t time = 5'000'000; time < 5'000'000 + 3'600'000; time += gap(random)) {
        events.push_back(key(static_cast<uint16_t>(0x1E41 + events.size() % 26), time));
    }
    const uint32_t start = 0xFFFFFFFFu - 1'800'000u;
    m_backend.setNow(start);
    play(events);
    const auto handed = delivered();
    ASSERT_EQ(handed.size(), events.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const uint32_t due = start + (events[i].time - events.front().time);
        ASSERT_EQ(std::get<3>(handed[i]), due) << "event " << i;
        ASSERT_EQ(std::get<2>(handed[i]), due) << "event " << i;
    }
    ASSERT_EQ(playEnds().size(), 1u);
}

} // namespace
