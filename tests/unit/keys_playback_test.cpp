// SENDKEYS on the in-memory journal backend: the key events handed to the system, the hook's protocol,
// scripts sent while another one plays, stops, and bad scripts.
#include <library_instance.h>
#include <qvkeys.h>
#include <qvplatform/journal.h>
#include <qvplatform/journal_memory.h>
#include <qvplatform/resources.h>

#include "support/random_key_script.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace {

using qv::journal::MemoryBackend;

struct Key {
    uint16_t message;
    uint16_t paramL;
    uint16_t paramH = 1;
    bool operator==(const Key&) const = default;
};

void PrintTo(const Key& key, std::ostream* out) {
    *out << "{" << key.message << ", 0x" << std::hex << key.paramL << ", 0x" << key.paramH << std::dec << "}";
}

constexpr uint16_t KD = WM_KEYDOWN, KU = WM_KEYUP, SD = WM_SYSKEYDOWN, SU = WM_SYSKEYUP;
// Virtual-key code with its set-1 scan code.
constexpr uint16_t kA = 0x1E41, kF = 0x2146, kShift = 0x2A10, kCtrl = 0x1D11, kAlt = 0x3812, kTab = 0x0F09;
constexpr uint16_t kB = 0x3042, kC = 0x2E43, kD = 0x2044, kLeft = 0x4B25, kEnter = 0x1C0D;

class KeysPlayback : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // The fixed US layout, whatever display the test is started on.
        unsetenv("DISPLAY");
        static int argc = 1;
        static char name[] = "keys_playback_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication application(argc, argv);
    }

    void SetUp() override { m_backend.setAutoRun(true); }

    std::vector<Key> keys() const {
        std::vector<Key> seen;
        for (const auto& delivered : m_backend.delivered()) {
            seen.push_back({delivered.event.message, delivered.event.paramL, delivered.event.paramH});
        }
        return seen;
    }

    // Runs action once, from the event loop, as soon as at least `after` events were delivered.
    void whenDelivered(std::size_t after, std::function<void()> action) {
        auto* timer = new QTimer();
        timer->setInterval(0);
        QObject::connect(timer, &QTimer::timeout, [this, timer, after, action] {
            if (m_backend.delivered().size() >= after) {
                timer->stop();
                timer->deleteLater();
                action();
            }
        });
        timer->start();
    }

    MemoryBackend m_backend;
};

struct Played {
    const char* script;
    std::vector<Key> keys;
};

class KeysPlaybackSequence : public KeysPlayback, public testing::WithParamInterface<Played> {};

TEST_P(KeysPlaybackSequence, HandsOverTheKeyEventsInOrder) {
    EXPECT_EQ(SENDKEYS(GetParam().script), 0);
    EXPECT_EQ(keys(), GetParam().keys);
    EXPECT_FALSE(qv::journal::playbackHookInstalled());
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, KeysPlaybackSequence,
    testing::Values(
        Played{"a", {{KD, kA}, {KU, kA}}},
        Played{"%F", {{SD, kAlt}, {SD, kShift}, {SD, kF}, {SU, kF}, {SU, kShift}, {KU, kAlt}}},
        Played{"%", {{SD, kAlt}, {SU, kAlt}}}, Played{"^a", {{KD, kCtrl}, {KD, kA}, {KU, kA}, {KU, kCtrl}}},
        Played{"", {}},
        // Ctrl inside Alt: nothing is a system key while Ctrl is down, Alt ends after a key
        Played{"%^a", {{SD, kAlt}, {KD, kCtrl}, {KD, kA}, {KU, kA}, {SU, kCtrl}, {KU, kAlt}}},
        Played{"%{TAB}", {{SD, kAlt}, {SD, kTab}, {SU, kTab}, {KU, kAlt}}},
        Played{"%%", {{SD, kAlt}, {SU, kAlt}, {SD, kAlt}, {SU, kAlt}}},
        Played{"{LEFT 2}~", {{KD, kLeft}, {KU, kLeft}, {KD, kLeft}, {KU, kLeft}, {KD, kEnter}, {KU, kEnter}}},
        // an odd number of BREAK keys leaves Ctrl down in the sequence
        Played{"{BREAK}", {{KD, kCtrl}}},
        // characters without a key on the layout: the packet key with the UTF-16 code unit
        Played{"\xC3\xA9", {{KD, 0xE7, 0xE9}, {KU, 0xE7, 0xE9}}},
        Played{"%\xE2\x9C\x93", {{SD, kAlt}, {SD, 0xE7, 0x2713}, {SU, 0xE7, 0x2713}, {KU, kAlt}}},
        Played{"\xF0\x9F\x98\x80", {{KD, 0xE7, 0xD83D}, {KU, 0xE7, 0xD83D}, {KD, 0xE7, 0xDE00}, {KU, 0xE7, 0xDE00}}}));

TEST_F(KeysPlayback, StampsEveryEventWithTheClockAndNoDelay) {
    m_backend.setNow(5000);
    EXPECT_EQ(SENDKEYS("ab"), 0);
    ASSERT_EQ(m_backend.delivered().size(), 4u);
    for (const auto& delivered : m_backend.delivered()) {
        EXPECT_EQ(delivered.event.time, 5000u);
        EXPECT_EQ(delivered.at, 5000u);
    }
}

TEST_F(KeysPlayback, ParseErrorsReturnBeforeAnyKeyIsPlayed) {
    for (const char* script : {"{{", "{F17}", "(ab", "{X 0}", "{a 2049}", "abc{a -1}"}) {
        EXPECT_NE(SENDKEYS(script), 0) << script;
    }
    EXPECT_TRUE(m_backend.delivered().empty());
    EXPECT_FALSE(qv::journal::playbackHookInstalled());
}

class UnavailableBackend final : public qv::journal::Backend {
public:
    UnavailableBackend() { qv::journal::setCurrent(this); }
    ~UnavailableBackend() override { qv::journal::setCurrent(nullptr); }
    const char* unavailableReason() const override { return "no display"; }
    void recordingChanged(bool) override {}
    void playbackChanged(bool) override {}
    void injectKey(uint8_t, uint8_t, bool, bool) override {}
    void waitAndDispatch() override {}
};

TEST_F(KeysPlayback, SaysSixWhenTheHookCannotBeInstalled) {
    {
        UnavailableBackend unavailable;
        EXPECT_EQ(SENDKEYS("a"), 6);
        EXPECT_EQ(SENDKEYS(""), 6);
        EXPECT_EQ(SENDKEYS("{a 0}"), 4);
    }
    qv::journal::setCurrent(&m_backend);
    EXPECT_EQ(SENDKEYS("a"), 0); // the failure left nothing behind
    EXPECT_EQ(keys().size(), 2u);
}

TEST_F(KeysPlayback, PlaysAScriptSentDuringAPlaybackAfterIt) {
    int inner = -1;
    int innermost = -1;
    int invalid = -1;
    whenDelivered(1, [&] {
        invalid = SENDKEYS("{F17}"); // returns at once, disturbing nothing
        whenDelivered(2, [&] { innermost = SENDKEYS("d"); });
        inner = SENDKEYS("c");
    });
    EXPECT_EQ(SENDKEYS("ab"), 0);
    EXPECT_EQ(invalid, 2);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(innermost, 0);
    const std::vector<Key> expected = {{KD, kA}, {KU, kA}, {KD, kB}, {KU, kB}, {KD, kC}, {KU, kC}, {KD, kD}, {KU, kD}};
    EXPECT_EQ(keys(), expected);
    EXPECT_FALSE(qv::journal::playbackHookInstalled());
}

TEST_F(KeysPlayback, EachWaitingScriptStartsWithItsModifiersReleased) {
    whenDelivered(1, [] { SENDKEYS("^a"); });
    EXPECT_EQ(SENDKEYS("{BREAK}b"), 0);
    const std::vector<Key> expected = {{KD, kCtrl}, {KD, kB}, {KU, kB}, {KD, kCtrl}, {KD, kA}, {KU, kA}, {KU, kCtrl}};
    EXPECT_EQ(keys(), expected);
}

TEST_F(KeysPlayback, AStopEndsThePlaybackAndEveryWaitingScript) {
    int waiting = -1;
    whenDelivered(2, [&] {
        whenDelivered(5, [] { qv::journal::safeStop(); });
        waiting = SENDKEYS("{b 50}");
    });
    EXPECT_EQ(SENDKEYS("{a 50}"), 0);
    EXPECT_EQ(waiting, 0);
    // the stop comes within a turn or two of the event loop, and no waiting key follows it
    EXPECT_GE(m_backend.delivered().size(), 5u);
    EXPECT_LE(m_backend.delivered().size(), 8u);
    for (const Key& key : keys()) {
        EXPECT_EQ(key.paramL, kA);
    }
    EXPECT_FALSE(qv::journal::playbackHookInstalled());
    m_backend.clearDelivered();
    EXPECT_EQ(SENDKEYS("c"), 0);
    EXPECT_EQ(keys().size(), 2u);
}

// A playback hook installed before the sender's, so it comes after it in the chain: it hands out one
// Tab 7 ms after it is first asked, and records the codes it is called with.
std::vector<int16_t> g_laterCodes;
HHOOK g_later = nullptr;
int32_t laterPlaybackHook(int16_t code, uint16_t, EVENTMSG* event) {
    g_laterCodes.push_back(code);
    if (code == HC_GETNEXT) {
        *event = EVENTMSG{WM_KEYDOWN, kTab, 1, 0};
        return g_laterCodes.size() == 1 ? 7 : 0;
    }
    if (code == HC_SKIP) {
        UnhookWindowsHookEx(g_later);
        g_later = nullptr;
    }
    return 0;
}

TEST_F(KeysPlayback, AnEmptyScriptPassesItsFirstCallOnAndTheNextHookPlays) {
    g_laterCodes.clear();
    g_later = SetWindowsHookEx(WH_JOURNALPLAYBACK, &laterPlaybackHook, nullptr, nullptr);
    ASSERT_NE(g_later, nullptr);
    m_backend.setNow(3000);
    EXPECT_EQ(SENDKEYS(""), 0);
    m_backend.runPlayback();
    // the first call went on, and its result, the 7 ms delay, came back to the system
    EXPECT_EQ(g_laterCodes, (std::vector<int16_t>{HC_GETNEXT, HC_GETNEXT, HC_SKIP}));
    ASSERT_EQ(m_backend.delivered().size(), 1u);
    EXPECT_EQ(m_backend.delivered()[0].event.paramL, kTab);
    EXPECT_EQ(m_backend.delivered()[0].at, 3007u);
    EXPECT_FALSE(qv::journal::playbackHookInstalled());
}

TEST_F(KeysPlayback, AScriptsOwnCallsAreNotPassedOn) {
    g_laterCodes.clear();
    g_later = SetWindowsHookEx(WH_JOURNALPLAYBACK, &laterPlaybackHook, nullptr, nullptr);
    EXPECT_EQ(SENDKEYS("a"), 0);
    EXPECT_TRUE(g_laterCodes.empty());
    m_backend.runPlayback();
    const std::vector<Key> expected = {{KD, kA}, {KU, kA}, {KD, kTab}};
    EXPECT_EQ(keys(), expected);
}

TEST_F(KeysPlayback, PassesOtherHookCodesOn) {
    EXPECT_EQ(JRNLPLAYBACKHOOK(HC_SYSMODALON, 0, nullptr), 0);
    EXPECT_EQ(JRNLPLAYBACKHOOK(HC_NOREMOVE, 0, nullptr), 0);
    EXPECT_EQ(SENDKEYS("a"), 0);
    EXPECT_EQ(keys().size(), 2u);
}

TEST_F(KeysPlayback, AnyScriptEndsWithAResultAndNoKeyLeftDown) {
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        const std::string script = qvtest::randomKeyScript(random, 30);
        m_backend.clearDelivered();
        const int16_t result = SENDKEYS(script.c_str());
        ASSERT_GE(result, 0) << script;
        ASSERT_LE(result, 5) << script;
        std::multiset<std::pair<uint16_t, uint16_t>> down;
        for (const Key& key : keys()) {
            const std::pair<uint16_t, uint16_t> which{key.paramL, key.paramH};
            if (key.message == KD || key.message == SD) {
                down.insert(which);
            } else {
                ASSERT_TRUE(down.count(which)) << script;
                down.erase(down.find(which));
            }
        }
        ASSERT_TRUE(down.empty()) << script;
    }
}

TEST_F(KeysPlayback, SurvivesHugeAndBinaryScripts) {
    EXPECT_EQ(SENDKEYS(nullptr), 0);
    EXPECT_EQ(SENDKEYS(std::string(1 << 20, 'a').c_str()), 5);
    EXPECT_EQ(SENDKEYS(std::string(1 << 20, '(').c_str()), 3);
    EXPECT_EQ(SENDKEYS(std::string(1 << 20, '{').c_str()), 1);
    EXPECT_EQ(SENDKEYS(std::string(1 << 20, '}').c_str()), 5);
    EXPECT_EQ(SENDKEYS((std::string(1 << 19, '(') + std::string(1 << 19, ')')).c_str()), 0);
    std::string binary;
    for (int i = 255; i > 0; --i) {
        binary += char(i);
    }
    EXPECT_EQ(SENDKEYS(binary.c_str()), 2);
    EXPECT_EQ(SENDKEYS(binary.c_str() + 0x90), 3); // "(" comes after ")"
    EXPECT_FALSE(qv::journal::playbackHookInstalled());
}

TEST(KeysLibraryEntries, KeepTheirResults) {
    EXPECT_EQ(WEP(0), 1);
    EXPECT_EQ(_WEP(0), 1);
    EXPECT_EQ(LIBMAIN(qv::keys::libraryInstance(), 0, 0, ""), 1);
}

TEST(KeysLibraryEntries, LibMainKeepsTheInstanceHandle) {
    // called when the library was loaded, with the library's own handle
    const HINSTANCE loaded = qv::keys::libraryInstance();
    EXPECT_NE(loaded, nullptr);
    EXPECT_EQ(loaded, ModuleOf(reinterpret_cast<const void*>(&LIBMAIN)));
    int other = 0;
    EXPECT_EQ(LIBMAIN(reinterpret_cast<HINSTANCE>(&other), 0, 0, ""), 1);
    EXPECT_EQ(qv::keys::libraryInstance(), reinterpret_cast<HINSTANCE>(&other));
    LIBMAIN(loaded, 0, 0, "");
}

TEST(KeysLibraryEntries, PostsOneKeyEventToTheDriver) {
    unsetenv("DISPLAY");
    MemoryBackend backend;
    POSTVIRTUALKEYEVENT(0x1241, 0); // the high byte is not part of the code
    POSTVIRTUALKEYEVENT(0x41, 1);
    POSTVIRTUALKEYEVENT(0x25, 0x80);
    ASSERT_EQ(backend.injected().size(), 3u);
    EXPECT_EQ(backend.injected()[0].event.message, WM_KEYDOWN);
    EXPECT_EQ(backend.injected()[0].event.paramL, kA);
    EXPECT_EQ(backend.injected()[1].event.message, WM_KEYUP);
    EXPECT_EQ(backend.injected()[1].event.paramL, kA);
    EXPECT_EQ(backend.injected()[2].event.message, WM_KEYUP);
    EXPECT_EQ(backend.injected()[2].event.paramL, kLeft);
    EXPECT_EQ(backend.injected()[2].event.paramH, 0);
}

} // namespace
