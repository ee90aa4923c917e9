// The command-line player's event loop: watches on descriptors, timers in due order, posted calls,
// nested runs, the hook before a sleep, and handles destroyed from inside their own call backs.
#include <qvplatform/poll_loop.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using qv::loop::kWaitForMore;
using qv::loop::PollLoop;
using qv::loop::Precision;
using qv::loop::Repeat;

class Pipe {
public:
    Pipe() { EXPECT_EQ(pipe(m_fds), 0); }
    ~Pipe() {
        close(m_fds[0]);
        close(m_fds[1]);
    }
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int readEnd() const { return m_fds[0]; }
    void write(char byte) { ASSERT_EQ(::write(m_fds[1], &byte, 1), 1); }
    char read() {
        char byte = 0;
        EXPECT_EQ(::read(m_fds[0], &byte, 1), 1);
        return byte;
    }

private:
    int m_fds[2] = {-1, -1};
};

// Turns of the loop, each waiting for more, until done or the turns run out.
template <typename Done> bool turnUntil(PollLoop& loop, Done done, int turns = 100) {
    for (int turn = 0; turn < turns && !done(); ++turn) {
        loop.processEvents(kWaitForMore);
    }
    return done();
}

TEST(PollLoop, AWatchCallsBackForEachByteWhileEnabled) {
    PollLoop loop;
    Pipe pipe;
    std::string read;
    const auto watch = loop.watchReadable(pipe.readEnd(), [&] { read += pipe.read(); });
    loop.processEvents();
    EXPECT_EQ(read, "") << "nothing to read yet";
    pipe.write('a');
    pipe.write('b');
    EXPECT_TRUE(turnUntil(loop, [&] { return read.size() == 2; }));
    EXPECT_EQ(read, "ab");

    watch->setEnabled(false);
    EXPECT_FALSE(watch->enabled());
    pipe.write('c');
    bool timerFired = false;
    const auto timer = loop.makeTimer(Repeat::Once, Precision::Coarse, [&] { timerFired = true; });
    timer->start(5);
    // The waiting byte wakes no turn: the loop sleeps on to the timer.
    EXPECT_TRUE(turnUntil(loop, [&] { return timerFired; }));
    EXPECT_EQ(read, "ab");

    watch->setEnabled(true);
    EXPECT_TRUE(turnUntil(loop, [&] { return read.size() == 3; }));
    EXPECT_EQ(read, "abc");
}

TEST(PollLoop, TimersFireInTheOrderTheyAreDueAndSingleShotsOnce) {
    PollLoop loop;
    std::vector<std::string> fired;
    const auto late = loop.makeTimer(Repeat::Once, Precision::Coarse, [&] { fired.push_back("30"); });
    const auto early = loop.makeTimer(Repeat::Once, Precision::Precise, [&] { fired.push_back("10"); });
    const auto middle = loop.makeTimer(Repeat::Once, Precision::Coarse, [&] { fired.push_back("20"); });
    const auto started = std::chrono::steady_clock::now();
    late->start(30);
    early->start(10);
    middle->start(20);
    EXPECT_TRUE(late->active());
    EXPECT_TRUE(turnUntil(loop, [&] { return fired.size() == 3; }));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(30)) << "none fires early";
    EXPECT_EQ(fired, (std::vector<std::string>{"10", "20", "30"}));
    EXPECT_FALSE(late->active());
    loop.processEvents();
    EXPECT_EQ(fired.size(), 3u) << "single shots fire once";
}

TEST(PollLoop, ARepeatingTimerFiresUntilStoppedAndAStartStartsItOver) {
    PollLoop loop;
    int ticks = 0;
    const auto timer = loop.makeTimer(Repeat::Always, Precision::Coarse, [&] { ++ticks; });
    timer->start(1);
    EXPECT_TRUE(turnUntil(loop, [&] { return ticks == 3; }));
    timer->stop();
    EXPECT_FALSE(timer->active());
    bool other = false;
    const auto otherTimer = loop.makeTimer(Repeat::Once, Precision::Coarse, [&] { other = true; });
    otherTimer->start(5);
    EXPECT_TRUE(turnUntil(loop, [&] { return other; }));
    EXPECT_EQ(ticks, 3) << "a stopped timer stays quiet";

    // Started over before it was due, it is due from the new start.
    std::vector<std::string> fired;
    const auto first = loop.makeTimer(Repeat::Once, Precision::Coarse, [&] { fired.push_back("first"); });
    const auto second = loop.makeTimer(Repeat::Once, Precision::Coarse, [&] { fired.push_back("second"); });
    first->start(5);
    second->start(15);
    first->start(30);
    EXPECT_TRUE(turnUntil(loop, [&] { return fired.size() == 2; }));
    EXPECT_EQ(fired, (std::vector<std::string>{"second", "first"}));
}

TEST(PollLoop, PostedCallsRunAtALaterTurnInOrderAndGoWithTheirPoster) {
    PollLoop loop;
    std::vector<int> ran;
    const auto poster = loop.makePoster();
    poster->post([&] {
        ran.push_back(1);
        poster->post([&] { ran.push_back(3); });
    });
    poster->post([&] { ran.push_back(2); });
    EXPECT_TRUE(ran.empty()) << "nothing runs inside post";
    loop.processEvents(kWaitForMore); // does not sleep: there are calls to run
    EXPECT_EQ(ran, (std::vector<int>{1, 2})) << "a call posted by a posted call waits for the next turn";
    loop.processEvents();
    EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));

    auto dropped = loop.makePoster();
    dropped->post([&] { ran.push_back(4); });
    dropped.reset();
    loop.processEvents();
    EXPECT_EQ(ran.size(), 3u) << "a destroyed poster's calls are dropped";
}

TEST(PollLoop, ANestedRunTurnsTheLoopUntilQuit) {
    PollLoop loop;
    const auto run = loop.makeNestedRun();
    int ticks = 0;
    const auto tick = loop.makeTimer(Repeat::Always, Precision::Coarse, [&] {
        if (++ticks == 3) {
            run->quit();
        }
    });
    std::vector<std::string> steps;
    const auto poster = loop.makePoster();
    poster->post([&] {
        steps.push_back("inside");
        tick->start(1);
        run->exec();
        steps.push_back("quit at " + std::to_string(ticks));
    });
    loop.processEvents();
    EXPECT_EQ(steps, (std::vector<std::string>{"inside", "quit at 3"}));

    run->quit();
    poster->post([&] { run->quit(); });
    run->exec(); // a quit before exec is forgotten: the posted one ends it
    EXPECT_GE(ticks, 3);
}

TEST(PollLoop, AHandleDestroyedInsideItsOwnCallBackOrAnEarlierOneIsNotCalledAgain) {
    PollLoop loop;
    Pipe pipe;
    int watchCalls = 0;
    std::unique_ptr<qv::loop::Watch> watch;
    watch = loop.watchReadable(pipe.readEnd(), [&] {
        ++watchCalls;
        watch.reset();
    });
    pipe.write('x');
    EXPECT_TRUE(turnUntil(loop, [&] { return watchCalls == 1; }));

    // Two timers due in the same turn: the first destroys itself and the second.
    std::vector<std::string> fired;
    std::unique_ptr<qv::loop::Timer> first;
    std::unique_ptr<qv::loop::Timer> second;
    first = loop.makeTimer(Repeat::Always, Precision::Coarse, [&] {
        fired.push_back("first");
        first.reset();
        second.reset();
    });
    second = loop.makeTimer(Repeat::Always, Precision::Coarse, [&] { fired.push_back("second"); });
    first->start(2);
    second->start(2);
    bool done = false;
    const auto end = loop.makeTimer(Repeat::Once, Precision::Coarse, [&] { done = true; });
    end->start(20);
    EXPECT_TRUE(turnUntil(loop, [&] { return done; }));
    EXPECT_EQ(fired, (std::vector<std::string>{"first"}));
    EXPECT_EQ(watchCalls, 1) << "the byte left in the pipe reaches no destroyed watch";
}

TEST(PollLoop, TheHookBeforeASleepMayPostWhatRunsInsteadOfTheSleep) {
    PollLoop loop;
    const auto poster = loop.makePoster();
    int hookCalls = 0;
    bool posted = false;
    const auto hook = loop.beforeWaiting([&] {
        if (++hookCalls == 1) {
            poster->post([&] { posted = true; });
        }
    });
    loop.processEvents(kWaitForMore); // the hook posts, so this turn does not sleep
    EXPECT_EQ(hookCalls, 1);
    loop.processEvents(kWaitForMore);
    EXPECT_TRUE(posted);
    EXPECT_EQ(hookCalls, 1) << "a turn with calls to run does not sleep, so no hook";
    loop.processEvents();
    EXPECT_EQ(hookCalls, 1) << "a turn that does not wait calls no hook";
}

TEST(PollLoop, HandlesOutliveTheirLoopDead) {
    auto loop = std::make_unique<PollLoop>();
    Pipe pipe;
    const auto watch = loop->watchReadable(pipe.readEnd(), [] {});
    const auto timer = loop->makeTimer(Repeat::Once, Precision::Coarse, [] {});
    const auto poster = loop->makePoster();
    EXPECT_TRUE(qv::loop::alive(watch));
    loop.reset();
    EXPECT_FALSE(qv::loop::alive(watch));
    EXPECT_FALSE(qv::loop::alive(timer));
    EXPECT_FALSE(qv::loop::alive(poster));
    timer->start(1);
    EXPECT_FALSE(timer->active());
    poster->post([] {});
}

TEST(PollLoop, RunForTurnsTheInstalledLoop) {
    PollLoop loop;
    qv::loop::Loop* const before = qv::loop::install(&loop);
    int ticks = 0;
    const auto tick = loop.makeTimer(Repeat::Always, Precision::Coarse, [&] { ++ticks; });
    tick->start(1);
    qv::loop::runFor(20);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(qv::loop::install(before), &loop);
}

} // namespace
