// The event list and the engine state: appending with its time base, DELETEMSG, REFRESHFLAGS,
// the hook table, and the new list that begins after a playback started.
#include <engine_state.h>
#include <qvhooks.h>
#include <qvplatform/journal_memory.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qv::hooks::engine;
using qv::hooks::StoredEvent;

std::vector<uint32_t> times(const qv::hooks::EventList& list) {
    std::vector<uint32_t> result;
    for (std::size_t i = 0; i < list.size(); ++i) {
        result.push_back(list[i].time);
    }
    return result;
}

class EngineStateTest : public testing::Test {
protected:
    void SetUp() override { qv::hooks::resetEngine(); }
    void TearDown() override { qv::hooks::resetEngine(); }

    static void append(uint32_t time) { ASSERT_TRUE(engine().append({256, 65, 1, time})); }
    static std::string line(int index) { return QVHOOKSLINETEXT(static_cast<int16_t>(index)); }

    qv::journal::MemoryBackend m_backend{5000};
};

TEST_F(EngineStateTest, StartsIdleWithBothKindsRecordedAndRecordedPace) {
    const auto& state = engine();
    EXPECT_FALSE(state.initialised);
    EXPECT_FALSE(state.playing());
    EXPECT_FALSE(state.recording());
    EXPECT_TRUE(state.listEmpty());
    EXPECT_FALSE(state.hasCursor());
    EXPECT_EQ(state.timeBase, 0u);
    EXPECT_FALSE(state.fastPlay);
    EXPECT_TRUE(state.recordKeyboard);
    EXPECT_TRUE(state.recordMouse);
}

TEST_F(EngineStateTest, HookTableNamesNineTypesWithProceduresOnlyForTheJournalHooks) {
    const int types[qv::hooks::kHookSlots] = {WH_CALLWNDPROC,     WH_CBT,           WH_GETMESSAGE,
                                              WH_JOURNALPLAYBACK, WH_JOURNALRECORD, WH_KEYBOARD,
                                              WH_MOUSE,           WH_MSGFILTER,     WH_SYSMSGFILTER};
    for (int id = 0; id < qv::hooks::kHookSlots; ++id) {
        const auto& slot = engine().hooks[id];
        EXPECT_EQ(slot.type, types[id]) << id;
        EXPECT_FALSE(slot.active) << id;
        EXPECT_EQ(slot.handle, nullptr) << id;
        const HOOKPROC expected = id == HOOK_PLAYBACK ? &PLAYBACKFUNC : id == HOOK_RECORD ? &RECORDFUNC : nullptr;
        EXPECT_EQ(slot.procedure, expected) << id;
    }
}

TEST_F(EngineStateTest, FirstEventSetsTheTimeBase) {
    append(700);
    append(800);
    EXPECT_EQ(engine().timeBase, 700u) << "a list starts at its first record's own time";
    engine().deleteList();
    append(900);
    append(950);
    EXPECT_EQ(engine().timeBase, 900u) << "a loaded list starts at its first record's time";
    EXPECT_THAT(times(engine().list()), testing::ElementsAre(900, 950));
}

TEST_F(EngineStateTest, AppendingToANonEmptyListKeepsTheTimeBase) {
    append(100);
    append(50);
    append(4000000000u);
    EXPECT_EQ(engine().timeBase, 100u);
    EXPECT_THAT(times(engine().list()), testing::ElementsAre(100, 50, 4000000000u));
}

TEST_F(EngineStateTest, ListKeepsEveryFieldAcrossBlocks) {
    const std::size_t count = 3 * qv::hooks::EventList::kEventsPerBlock + 7;
    for (std::size_t i = 0; i < count; ++i) {
        const auto n = static_cast<uint16_t>(i);
        ASSERT_TRUE(engine().append(
            {n, static_cast<uint16_t>(n ^ 0xFFFF), static_cast<uint16_t>(n * 3), static_cast<uint32_t>(i * 100003)}));
    }
    const auto& list = engine().list();
    ASSERT_EQ(list.size(), count);
    for (std::size_t i = 0; i < count; i += 997) {
        const auto n = static_cast<uint16_t>(i);
        EXPECT_EQ(list[i].message, n);
        EXPECT_EQ(list[i].paramL, static_cast<uint16_t>(n ^ 0xFFFF));
        EXPECT_EQ(list[i].paramH, static_cast<uint16_t>(n * 3));
        EXPECT_EQ(list[i].time, static_cast<uint32_t>(i * 100003));
    }
    std::size_t seen = 0;
    list.forEachRun([&](std::span<const StoredEvent> run) {
        EXPECT_EQ(uint16_t{run.front().message}, static_cast<uint16_t>(seen));
        seen += run.size();
        return true;
    });
    EXPECT_EQ(seen, count);
}

TEST_F(EngineStateTest, DeleteOnAnEmptyListSaysNoEvent) {
    PRINTMSG(1, "old time");
    PRINTMSG(4, "old error");
    EXPECT_EQ(DELETEMSG(), 0);
    EXPECT_EQ(line(0), "Delete");
    EXPECT_EQ(line(1), "");
    EXPECT_EQ(line(2), "");
    EXPECT_EQ(line(3), "No event!");
    EXPECT_EQ(line(4), "");
}

TEST_F(EngineStateTest, DeleteWhileRecordingLeavesTheListAlone) {
    append(10);
    append(20);
    engine().hooks[HOOK_RECORD].active = true;
    EXPECT_EQ(DELETEMSG(), 0);
    EXPECT_EQ(line(3), "No event!");
    EXPECT_EQ(engine().list().size(), 2u);
}

TEST_F(EngineStateTest, DeleteEmptiesTheListAndTheNextAppendSetsANewTimeBase) {
    append(10);
    append(20);
    engine().startPlayback();
    EXPECT_EQ(DELETEMSG(), 0);
    EXPECT_EQ(line(0), "Delete");
    EXPECT_EQ(line(3), "Message list deleted!");
    EXPECT_TRUE(engine().listEmpty());
    EXPECT_FALSE(engine().hasCursor());
    append(7000);
    EXPECT_EQ(engine().timeBase, 7000u);
    EXPECT_THAT(times(engine().list()), testing::ElementsAre(7000));
}

TEST_F(EngineStateTest, RefreshFlagsCopiesTheThreeSwitches) {
    struct Case {
        uint16_t flags;
        bool fast, keyboard, mouse;
    };
    const Case cases[] = {
        {0x1800, false, true, true},
        {0x0000, false, false, false},
        {0x0040, true, false, false},
        {0x0800, false, true, false},
        {0x1000, false, false, true},
        {0xFFFF, true, true, true},
        {kDefaultMacroFlags, false, true, true},
    };
    for (const Case& c : cases) {
        MacroOptions options{};
        options.flags = c.flags;
        EXPECT_EQ(REFRESHFLAGS(&options), c.flags);
        EXPECT_EQ(engine().fastPlay, c.fast) << std::hex << c.flags;
        EXPECT_EQ(engine().recordKeyboard, c.keyboard) << std::hex << c.flags;
        EXPECT_EQ(engine().recordMouse, c.mouse) << std::hex << c.flags;
    }
}

TEST_F(EngineStateTest, PlayCursorWalksFromHeadToTheLastEvent) {
    append(10);
    append(20);
    append(30);
    engine().startPlayback();
    std::vector<uint32_t> played{engine().cursorEvent().time};
    while (!engine().cursorAtLast()) {
        engine().advanceCursor();
        played.push_back(engine().cursorEvent().time);
    }
    EXPECT_THAT(played, testing::ElementsAre(10, 20, 30));
}

TEST_F(EngineStateTest, AppendAfterAPlaybackStartedBeginsANewList) {
    append(10);
    append(20);
    engine().startPlayback();
    engine().advanceCursor();
    append(500);
    append(600);
    EXPECT_EQ(engine().timeBase, 500u);
    EXPECT_THAT(times(engine().list()), testing::ElementsAre(500, 600));
    // The paused playback still walks the old list to its own end.
    EXPECT_EQ(engine().cursorEvent().time, 20u);
    EXPECT_TRUE(engine().cursorAtLast());
    engine().clearCursor();
    EXPECT_THAT(times(engine().list()), testing::ElementsAre(500, 600));
}

TEST_F(EngineStateTest, AFinishedPlaybackPlaysTheSameListAgainAndThenANewOneBegins) {
    append(10);
    engine().startPlayback();
    engine().clearCursor();
    EXPECT_FALSE(engine().listEmpty());
    engine().startPlayback();
    EXPECT_EQ(engine().cursorEvent().time, 10u);
    engine().clearCursor();
    append(99);
    EXPECT_THAT(times(engine().list()), testing::ElementsAre(99));
}

TEST_F(EngineStateTest, AFailedAppendChangesNothing) {
    append(10);
    append(20);
    engine().setEventLimit(2);
    EXPECT_FALSE(engine().append({256, 1, 1, 30}));
    EXPECT_THAT(times(engine().list()), testing::ElementsAre(10, 20));
    engine().startPlayback();
    engine().clearCursor();
    EXPECT_FALSE(engine().append({256, 1, 1, 30}));
    EXPECT_THAT(times(engine().list()), testing::ElementsAre(10, 20)) << "the old head survives";
    EXPECT_EQ(engine().timeBase, 10u);
}

TEST_F(EngineStateTest, LoadedEventsStopWhereMemoryRunsOut) {
    const StoredEvent events[] = {{256, 1, 1, 1}, {257, 1, 1, 2}, {256, 1, 1, 3}};
    engine().setEventLimit(2);
    EXPECT_EQ(engine().appendLoaded(events), 2u);
    EXPECT_THAT(times(engine().list()), testing::ElementsAre(1, 2));
    EXPECT_EQ(engine().room(), 0u);
}

TEST_F(EngineStateTest, StopBeepsAndChangesNothingElse) {
    append(10);
    PRINTMSG(3, "unchanged");
    STOPQVHOOKS(7);
    EXPECT_EQ(line(3), "unchanged");
    EXPECT_EQ(engine().list().size(), 1u);
}

TEST_F(EngineStateTest, LibMainKeepsTheInstanceAndTheExitEntriesSucceed) {
    const HINSTANCE loaded = engine().instance;
    EXPECT_NE(loaded, nullptr) << "set when the library was loaded";
    auto* other = reinterpret_cast<HINSTANCE>(0x5150);
    EXPECT_EQ(LIBMAIN(other, 0, 0, ""), 1);
    EXPECT_EQ(engine().instance, other);
    EXPECT_STREQ(SZMESSAGESTRINGQVM(256), "WM_KEYDOWN") << "the names are registered for the instance";
    EXPECT_EQ(WEP(0), 1);
    EXPECT_EQ(_WEP(0), 1);
    LIBMAIN(loaded, 0, 0, "");
}

} // namespace
