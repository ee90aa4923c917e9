// INSTALLFILTER: the refusal before initialisation, installing and removing the journal hooks with
// their status texts and repaint, and the ids that name nothing installable.
#include "hooks_journal_fixture.h"

#include <gmock/gmock.h>

namespace {

using hookstest::line;
using qv::hooks::engine;

class InstallFilterTest : public hookstest::JournalTest {
protected:
    static void fillLines() {
        for (int i = 0; i < 4; ++i) {
            PRINTMSG(static_cast<int16_t>(i), ("before " + std::to_string(i)).c_str());
        }
        PRINTMSG(4, "before 4");
    }
    static void expectLinesUntouched() {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(line(i), "before " + std::to_string(i)) << "line " << i;
        }
    }
};

TEST_F(InstallFilterTest, RefusesEveryCallBeforeInitialisation) {
    qv::hooks::resetEngine();
    const int16_t calls[][2] = {{HOOK_PLAYBACK, 1}, {HOOK_RECORD, 1}, {HOOK_PLAYBACK, 0}, {HOOK_RECORD, 0}};
    for (const auto& call : calls) {
        PRINTMSG(1, "one");
        PRINTMSG(2, "two");
        PRINTMSG(3, "three");
        EXPECT_EQ(INSTALLFILTER(call[0], call[1]), -1);
        EXPECT_EQ(line(4), "No initialization called!");
        EXPECT_EQ(line(1), "one") << "nothing else is done";
        EXPECT_EQ(line(3), "three");
        EXPECT_FALSE(qv::journal::playbackHookInstalled());
        EXPECT_FALSE(qv::journal::recordHookInstalled());
        EXPECT_FALSE(engine().playing());
        EXPECT_FALSE(engine().recording());
    }
    EXPECT_EQ(m_paints, 0);
}

struct Slot {
    const char* name;
    int16_t id;
    bool (*installed)();
    bool (qv::hooks::EngineState::*active)() const;
};

class InstallFilterSlotTest : public InstallFilterTest, public testing::WithParamInterface<Slot> {};

TEST_P(InstallFilterSlotTest, InstallsSaysOnAndRemovesSayingOffWithARepaint) {
    const Slot slot = GetParam();
    for (const int16_t install : {1, 0}) {
        fillLines();
        EXPECT_EQ(INSTALLFILTER(slot.id, install), 0);
        EXPECT_EQ(slot.installed(), install == 1);
        EXPECT_EQ((engine().*slot.active)(), install == 1);
        EXPECT_EQ(line(0), install ? "On" : "Off");
        EXPECT_EQ(line(1) + line(2) + line(3), "") << "lines 1-3 are emptied";
        EXPECT_EQ(m_paints, install ? 0 : 1) << "a removal repaints the whole main window";
    }
    EXPECT_TRUE(m_notifications.empty()) << "removing a hook notifies nobody";
}

TEST_P(InstallFilterSlotTest, InstallingTwiceKeepsOneHook) {
    const Slot slot = GetParam();
    EXPECT_EQ(INSTALLFILTER(slot.id, 1), 0);
    EXPECT_EQ(INSTALLFILTER(slot.id, 1), 0);
    EXPECT_EQ(line(0), "On");
    EXPECT_EQ(INSTALLFILTER(slot.id, 0), 0);
    EXPECT_FALSE(slot.installed()) << "one removal takes the hook away";
}

INSTANTIATE_TEST_SUITE_P(JournalSlots, InstallFilterSlotTest,
                         testing::Values(Slot{"Playback", HOOK_PLAYBACK, &qv::journal::playbackHookInstalled,
                                              &qv::hooks::EngineState::playing},
                                         Slot{"Record", HOOK_RECORD, &qv::journal::recordHookInstalled,
                                              &qv::hooks::EngineState::recording}),
                         [](const auto& info) { return info.param.name; });

TEST_F(InstallFilterTest, IdsWithoutAProcedureChangeNothing) {
    const int16_t ids[] = {0, 1, 2, 5, 6, 7, 8, -1, 9, 100, INT16_MIN, INT16_MAX};
    for (const int16_t id : ids) {
        for (const int16_t install : {int16_t{1}, int16_t{0}}) {
            fillLines();
            EXPECT_EQ(INSTALLFILTER(id, install), 0) << id;
            expectLinesUntouched();
            EXPECT_FALSE(qv::journal::playbackHookInstalled()) << id;
            EXPECT_FALSE(qv::journal::recordHookInstalled()) << id;
        }
    }
    for (const auto& slot : engine().hooks) {
        EXPECT_FALSE(slot.active);
    }
    EXPECT_EQ(m_paints, 0);
}

// A backend that can neither record nor play, as on a display without the RECORD extension.
class UnavailableBackend final : public qv::journal::Backend {
public:
    const char* unavailableReason() const override { return "No RECORD extension on this display"; }
    void recordingChanged(bool) override {}
    void playbackChanged(bool) override {}
    void injectKey(uint8_t, uint8_t, bool, bool) override {}
    void waitAndDispatch() override {}
};

TEST_F(InstallFilterTest, WithoutAWayToRecordOrPlaySaysWhyAndInstallsNothing) {
    UnavailableBackend unavailable;
    qv::journal::setCurrent(&unavailable);
    for (const int16_t id : {HOOK_PLAYBACK, HOOK_RECORD}) {
        EXPECT_EQ(INSTALLFILTER(id, 1), -1) << id;
        EXPECT_EQ(line(4), "No RECORD extension on this display");
        EXPECT_NE(line(0), "On");
        EXPECT_FALSE(engine().playing());
        EXPECT_FALSE(engine().recording());
    }
    EXPECT_EQ(INSTALLFILTER(HOOK_RECORD, 0), 0) << "removing is always possible";
    qv::journal::setCurrent(&m_backend);
    EXPECT_FALSE(qv::journal::playbackHookInstalled());
    EXPECT_FALSE(qv::journal::recordHookInstalled());
}

// A recording that could not start says why on line 4 and does not look on: the slot stays inactive,
// so a Play afterwards is not refused as "Record in Progress", and the next start works.
TEST_F(InstallFilterTest, ARecordingThatCannotStartSaysWhyAndIsNotOn) {
    fillLines();
    m_backend.failNextRecordingStart("Cannot record: the X server did not start the recording");
    EXPECT_EQ(INSTALLFILTER(HOOK_RECORD, 1), -1);
    EXPECT_EQ(line(4), "Cannot record: the X server did not start the recording");
    EXPECT_EQ(line(0), "before 0") << "no \"On\"";
    EXPECT_FALSE(qv::journal::recordHookInstalled());
    EXPECT_FALSE(engine().recording());

    EXPECT_EQ(INSTALLFILTER(HOOK_RECORD, 1), 0);
    EXPECT_TRUE(engine().recording());
    EXPECT_EQ(line(0), "On");
}

// What the journal reports outside any hook call (a late stop, a key it cannot record) is shown on
// the error line once the engine is initialised.
TEST_F(InstallFilterTest, JournalNoticesGoToTheErrorLine) {
    qv::journal::notify("Key not recorded: X keycode 255 has no PC key");
    EXPECT_EQ(line(4), "Key not recorded: X keycode 255 has no PC key");
}

} // namespace
