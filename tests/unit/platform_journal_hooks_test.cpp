// The journal hook chains and the in-memory backend, driven by small scripted test hooks.
#include <qvplatform/journal_memory.h>
#include <qvplatform/keyboard.h>
#include <qvplatform/tick.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using qv::journal::DeliveredEvent;
using qv::journal::MemoryBackend;
using ::testing::ElementsAre;

namespace {

// One step of a scripted player: the event it hands out and how long it asks to wait before it.
struct Step {
    EVENTMSG event;
    int32_t firstDelay; // returned by the first HC_GETNEXT of this step; later ones return 0
};

// A playback hook that plays a list of steps and logs every call it gets ("G5" = HC_GETNEXT that
// returned 5, "S" = HC_SKIP, "O" = HC_SYSMODALOFF). Tests may add actions that run inside a call.
// Two players (slots 0 and 1) can be installed at once.
class ScriptedPlayer {
public:
    explicit ScriptedPlayer(std::vector<Step> steps, int slot = 0) : m_steps(std::move(steps)), m_slot(slot) {
        s_instances[slot] = this;
        reinstall();
    }
    ~ScriptedPlayer() {
        UnhookWindowsHookEx(m_handle);
        s_instances[m_slot] = nullptr;
    }

    void reinstall() { m_handle = SetWindowsHookEx(WH_JOURNALPLAYBACK, s_procs[m_slot], nullptr, nullptr); }
    void remove() { UnhookWindowsHookEx(m_handle); }
    const std::vector<std::string>& calls() const { return m_calls; }
    // Runs inside the HC_SKIP call that moves off step index.
    std::function<void(std::size_t)> onSkip;
    // Runs inside every HC_GETNEXT call of step index.
    std::function<void(std::size_t)> onGetNext;

private:
    template <int Slot> static int32_t proc(int16_t code, uint16_t wParam, EVENTMSG* event) {
        return s_instances[Slot]->handle(code, wParam, event);
    }

    int32_t handle(int16_t code, uint16_t wParam, EVENTMSG* event) {
        if (code == HC_GETNEXT) {
            const Step& step = m_steps[m_index];
            *event = step.event;
            const int32_t delay = m_askedOnce ? 0 : step.firstDelay;
            event->time = GetTickCount() + static_cast<uint32_t>(delay);
            m_askedOnce = true;
            m_calls.push_back("G" + std::to_string(delay));
            if (onGetNext) {
                onGetNext(m_index);
            }
            return delay;
        }
        if (code == HC_SKIP) {
            m_calls.push_back("S");
            const std::size_t left = m_index++;
            m_askedOnce = false;
            if (m_index == m_steps.size()) {
                remove();
            }
            if (onSkip) {
                onSkip(left);
            }
            return 0;
        }
        if (code == HC_SYSMODALOFF) {
            m_calls.push_back("O");
        }
        return CallNextHookEx(m_handle, code, wParam, event);
    }

    static inline ScriptedPlayer* s_instances[2] = {};
    static constexpr HOOKPROC s_procs[2] = {&proc<0>, &proc<1>};
    std::vector<Step> m_steps;
    int m_slot;
    std::size_t m_index = 0;
    bool m_askedOnce = false;
    HHOOK m_handle = nullptr;
    std::vector<std::string> m_calls;
};

EVENTMSG key(uint16_t message, uint8_t vk) {
    return EVENTMSG{message, static_cast<uint16_t>(vk | (0x1E << 8)), 0, 0};
}

std::vector<uint32_t> times(const std::vector<DeliveredEvent>& log) {
    std::vector<uint32_t> result;
    for (const auto& entry : log) {
        result.push_back(entry.at);
    }
    return result;
}

std::vector<uint16_t> messages(const std::vector<DeliveredEvent>& log) {
    std::vector<uint16_t> result;
    for (const auto& entry : log) {
        result.push_back(entry.event.message);
    }
    return result;
}

// Record hooks that log which of them ran, and pass on or swallow.
std::vector<std::string> g_recordCalls;
HHOOK g_passingHandle = nullptr;
HHOOK g_swallowingHandle = nullptr;
int32_t passingRecorder(int16_t code, uint16_t wParam, EVENTMSG* event) {
    g_recordCalls.push_back("pass" + std::to_string(event->message));
    return CallNextHookEx(g_passingHandle, code, wParam, event);
}
int32_t swallowingRecorder(int16_t, uint16_t, EVENTMSG* event) {
    g_recordCalls.push_back("swallow" + std::to_string(event->message));
    return 0;
}
// Removes itself, then passes the event on, as a recorder that stops does.
int32_t quittingRecorder(int16_t code, uint16_t wParam, EVENTMSG* event) {
    g_recordCalls.push_back("quit");
    UnhookWindowsHookEx(g_swallowingHandle);
    return CallNextHookEx(g_swallowingHandle, code, wParam, event);
}

class JournalHooks : public ::testing::Test {
protected:
    void SetUp() override { g_recordCalls.clear(); }
    MemoryBackend m_backend{1000};
};

TEST_F(JournalHooks, GetTickCountReadsTheVirtualClock) {
    EXPECT_EQ(GetTickCount(), 1000u);
    m_backend.advance(25);
    EXPECT_EQ(GetTickCount(), 1025u);
    m_backend.setNow(0xFFFFFFF0u);
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
    {
        MemoryBackend inner(7);
        EXPECT_EQ(GetTickCount(), 7u);
    }
    EXPECT_EQ(GetTickCount(), 0xFFFFFFF0u);
}

TEST_F(JournalHooks, OnlyJournalHooksWithAProcedureAreInstalled) {
    EXPECT_EQ(SetWindowsHookEx(WH_KEYBOARD, passingRecorder, nullptr, nullptr), nullptr);
    EXPECT_EQ(SetWindowsHookEx(WH_JOURNALRECORD, nullptr, nullptr, nullptr), nullptr);
    HHOOK first = SetWindowsHookEx(WH_JOURNALRECORD, passingRecorder, nullptr, nullptr);
    HHOOK second = SetWindowsHookEx(WH_JOURNALRECORD, passingRecorder, nullptr, nullptr);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    EXPECT_TRUE(qv::journal::recordHookInstalled());
    EXPECT_FALSE(qv::journal::playbackHookInstalled());
    EXPECT_EQ(UnhookWindowsHookEx(first), TRUE);
    EXPECT_EQ(UnhookWindowsHookEx(first), FALSE);
    EXPECT_EQ(UnhookWindowsHookEx(nullptr), FALSE);
    EXPECT_EQ(UnhookWindowsHookEx(second), TRUE);
    EXPECT_FALSE(qv::journal::recordHookInstalled());
}

// Which record hooks run, newest first, and whether the event reaches the system.
TEST_F(JournalHooks, RecordChainRunsNewestFirstAndSwallowsWhatIsNotPassedOn) {
    EXPECT_TRUE(m_backend.feed(key(WM_KEYDOWN, 'A'))); // no hook: straight to the system

    g_swallowingHandle = SetWindowsHookEx(WH_JOURNALRECORD, swallowingRecorder, nullptr, nullptr);
    g_passingHandle = SetWindowsHookEx(WH_JOURNALRECORD, passingRecorder, nullptr, nullptr);
    EXPECT_FALSE(m_backend.feed(key(WM_KEYDOWN, 'B')));
    EXPECT_THAT(g_recordCalls, ElementsAre("pass256", "swallow256"));

    UnhookWindowsHookEx(g_swallowingHandle);
    g_recordCalls.clear();
    EXPECT_TRUE(m_backend.feed(EVENTMSG{WM_MOUSEMOVE, 10, 20, 1234}));
    EXPECT_THAT(g_recordCalls, ElementsAre("pass512"));
    UnhookWindowsHookEx(g_passingHandle);

    ASSERT_EQ(m_backend.delivered().size(), 2u);
    EXPECT_EQ(m_backend.delivered()[1].event.paramH, 20);
    EXPECT_EQ(m_backend.delivered()[1].event.time, 1234u); // as fed
    EXPECT_EQ(m_backend.delivered()[1].at, 1000u);
}

TEST_F(JournalHooks, HookThatRemovesItselfStillPassesOnToItsSuccessor) {
    g_passingHandle = SetWindowsHookEx(WH_JOURNALRECORD, passingRecorder, nullptr, nullptr);
    g_swallowingHandle = SetWindowsHookEx(WH_JOURNALRECORD, quittingRecorder, nullptr, nullptr);
    EXPECT_TRUE(m_backend.feed(key(WM_KEYUP, 'C')));
    EXPECT_THAT(g_recordCalls, ElementsAre("quit", "pass257"));
    UnhookWindowsHookEx(g_passingHandle);
}

TEST_F(JournalHooks, PlaybackWaitsTheReturnedDelaysThenDeliversAndSkips) {
    ScriptedPlayer player({{key(WM_KEYDOWN, 'A'), 5},
                           {EVENTMSG{6000, 1, 0, 0}, 0},
                           {EVENTMSG{WM_LBUTTONDOWN, 40, 50, 0}, 3},
                           {key(WM_KEYUP, 'A'), 0}});
    EXPECT_EQ(m_backend.runPlayback(), 4u);
    EXPECT_THAT(player.calls(), ElementsAre("G5", "G0", "S", "G0", "S", "G3", "G0", "S", "G0", "S"));
    // The extra event (6000) reached nobody.
    EXPECT_THAT(messages(m_backend.delivered()), ElementsAre(WM_KEYDOWN, WM_LBUTTONDOWN, WM_KEYUP));
    EXPECT_THAT(times(m_backend.delivered()), ElementsAre(1005u, 1008u, 1008u));
    EXPECT_EQ(m_backend.delivered()[1].event.paramL, 40);
    EXPECT_EQ(m_backend.delivered()[1].event.time, 1008u);
    EXPECT_FALSE(qv::journal::playbackHookInstalled());
    EXPECT_EQ(m_backend.runPlayback(), 0u);
}

TEST_F(JournalHooks, RunPlaybackStopsAfterTheGivenNumberOfEvents) {
    ScriptedPlayer player({{key(WM_KEYDOWN, 'A'), 2}, {key(WM_KEYUP, 'A'), 2}, {key(WM_KEYDOWN, 'B'), 2}});
    EXPECT_EQ(m_backend.runPlayback(2), 2u);
    EXPECT_THAT(times(m_backend.delivered()), ElementsAre(1002u, 1004u));
    EXPECT_EQ(m_backend.runPlayback(), 1u);
    EXPECT_THAT(times(m_backend.delivered()), ElementsAre(1002u, 1004u, 1006u));
}

// Where the hook goes away inside a call, and how much was delivered by then.
struct RemovalCase {
    const char* name;
    bool atGetNext; // else at HC_SKIP
    std::size_t step;
    bool reinstall;
    std::vector<std::string> calls;
    std::size_t delivered;
};

class PlaybackRemoval : public ::testing::TestWithParam<RemovalCase> {
protected:
    MemoryBackend m_backend{0};
};

TEST_P(PlaybackRemoval, TheChainIsLookedAtAfreshAfterEveryCall) {
    const RemovalCase& c = GetParam();
    ScriptedPlayer player({{key(WM_KEYDOWN, 'A'), 1}, {key(WM_KEYUP, 'A'), 1}, {key(WM_KEYDOWN, 'B'), 1}});
    auto act = [&](std::size_t step) {
        if (step == c.step) {
            player.remove();
            if (c.reinstall) {
                player.reinstall();
            }
        }
    };
    if (c.atGetNext) {
        player.onGetNext = act;
    } else {
        player.onSkip = act;
    }
    EXPECT_EQ(m_backend.runPlayback(), c.delivered);
    EXPECT_EQ(player.calls(), c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    JournalHooks, PlaybackRemoval,
    ::testing::Values(
        RemovalCase{"AtFirstGetNext", true, 0, false, {"G1"}, 0},
        RemovalCase{"AtSecondSkip", false, 1, false, {"G1", "G0", "S", "G1", "G0", "S"}, 2},
        RemovalCase{"ReinstalledAtFirstSkip", false, 0, true, {"G1", "G0", "S", "G1", "G0", "S", "G1", "G0", "S"}, 3},
        RemovalCase{"ReinstalledAtGetNext", true, 1, true, {"G1", "G0", "S", "G1", "G0", "S", "G1", "G0", "S"}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

int g_safeStops = 0;

TEST_F(JournalHooks, SafeStopTellsEveryPlaybackHookOnceAndRemovesIt) {
    g_safeStops = 0;
    qv::journal::setSafeStopHandler([] { ++g_safeStops; });
    ScriptedPlayer older({{key(WM_KEYDOWN, 'A'), 0}});
    ScriptedPlayer newer({{key(WM_KEYDOWN, 'B'), 0}}, 1); // passes HC_SYSMODALOFF on to the older one
    qv::journal::safeStop();
    qv::journal::setSafeStopHandler(nullptr);
    EXPECT_FALSE(qv::journal::playbackHookInstalled());
    EXPECT_EQ(g_safeStops, 1);
    EXPECT_THAT(newer.calls(), ElementsAre("O"));
    EXPECT_THAT(older.calls(), ElementsAre("O"));
    EXPECT_EQ(m_backend.runPlayback(), 0u);
}

TEST_F(JournalHooks, KeyboardEventsAreLoggedAsInjected) {
    m_backend.injectKey('A', 0x1E, false, false);
    m_backend.advance(3);
    m_backend.injectKey(0x2E, 0x53, true, true);
    ASSERT_EQ(m_backend.injected().size(), 2u);
    EXPECT_EQ(m_backend.injected()[0].event.message, WM_KEYDOWN);
    EXPECT_EQ(m_backend.injected()[0].event.paramL, 'A' | (0x1E << 8));
    EXPECT_EQ(m_backend.injected()[0].event.paramH, 0);
    EXPECT_EQ(m_backend.injected()[1].event.message, WM_KEYUP);
    EXPECT_EQ(m_backend.injected()[1].event.paramH, kExtendedKeyFlag);
    EXPECT_EQ(m_backend.injected()[1].at, 1003u);
    EXPECT_TRUE(m_backend.delivered().empty());
}

// Code that holds its caller until a playback ends: with auto-run the playback runs by itself.
TEST_F(JournalHooks, AutoRunPlaysFromWaitAndDispatchMessagesAndFromTheEventLoop) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    m_backend.setAutoRun(true);
    {
        ScriptedPlayer player({{key(WM_KEYDOWN, 'A'), 4}, {key(WM_KEYUP, 'A'), 4}});
        while (qv::journal::playbackHookInstalled()) {
            WaitAndDispatchMessages();
        }
    }
    EXPECT_THAT(times(m_backend.delivered()), ElementsAre(1004u, 1008u));
    {
        ScriptedPlayer player({{key(WM_KEYDOWN, 'B'), 2}});
        QEventLoop loop;
        player.onSkip = [&](std::size_t) { loop.quit(); };
        QTimer::singleShot(5000, &loop, [&] { loop.exit(1); });
        EXPECT_EQ(loop.exec(), 0);
    }
    EXPECT_THAT(times(m_backend.delivered()), ElementsAre(1004u, 1008u, 1010u));
    {
        // A handler inside a hook call that runs an event loop until the playback has gone on.
        ScriptedPlayer player({{key(WM_KEYDOWN, 'C'), 1}, {key(WM_KEYUP, 'C'), 1}, {key(WM_KEYDOWN, 'D'), 1}});
        bool nestedEnded = false;
        player.onSkip = [&](std::size_t step) {
            if (step == 0) {
                QEventLoop nested;
                QTimer check;
                QObject::connect(&check, &QTimer::timeout, [&] {
                    if (m_backend.delivered().size() >= 5) {
                        nested.quit();
                    }
                });
                check.start(1);
                QTimer::singleShot(5000, &nested, [&] { nested.exit(1); });
                nestedEnded = nested.exec() == 0;
            }
        };
        while (qv::journal::playbackHookInstalled()) {
            WaitAndDispatchMessages();
        }
        EXPECT_TRUE(nestedEnded);
    }
    EXPECT_EQ(m_backend.delivered().size(), 6u);
    m_backend.setAutoRun(false);
}

TEST(JournalStandIn, WithoutADisplayNothingCanBeHookedAndTheReasonIsGiven) {
    const char* saved = std::getenv("DISPLAY");
    const std::string display = saved != nullptr ? saved : "";
    unsetenv("DISPLAY");
    qv::journal::chooseAgain();
    const char* reason = qv::journal::current().unavailableReason();
    ASSERT_NE(reason, nullptr);
    EXPECT_THAT(reason, ::testing::HasSubstr("DISPLAY"));
    EXPECT_EQ(SetWindowsHookEx(WH_JOURNALRECORD, passingRecorder, nullptr, nullptr), nullptr);
    if (saved != nullptr) {
        setenv("DISPLAY", display.c_str(), 1);
    }
    qv::journal::chooseAgain();
}

} // namespace
