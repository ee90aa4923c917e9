#pragma once
// The event loop of the program's one thread, as the platform layer and the program use it: watches on
// file descriptors, timers, calls posted to a later turn, one turn of the loop, nested runs (modal waits)
// and a hook called before the loop sleeps. A process on the toolkit runs all of it on the toolkit's
// loop, in place while its application object lives (libqvqtloop); the command-line player, which
// loads no toolkit, on a poll(2) loop of its own (poll_loop.h).
#include <cstdint>
#include <functional>
#include <memory>

namespace qv::loop {

// Flags of a turn or a nested run.
inline constexpr unsigned kWaitForMore = 1;      // sleeps until something happens when nothing is pending
inline constexpr unsigned kExcludeUserInput = 2; // the user's input to the program's windows waits

// What a loop made. It calls back only on the loop's thread, never after it is destroyed (also from
// inside its own call back), and is dead once its loop has ended (a toolkit's application object was
// destroyed): its owner then makes a new one on the loop of the moment.
class Handle {
public:
    virtual ~Handle() = default;
    virtual bool alive() const = 0;
};

// A handle that is there and alive.
template <typename T> bool alive(const std::unique_ptr<T>& handle) {
    return handle && handle->alive();
}

// Calls back whenever its file descriptor is readable, while enabled (as it is when made).
class Watch : public Handle {
public:
    // While disabled, what arrives waits and does not wake the loop.
    virtual void setEnabled(bool enabled) = 0;
    virtual bool enabled() const = 0;
};

enum class Repeat { Once, Always };
// A coarse timer may fire up to 5 % late (the toolkit's choice for its timer objects); a precise one
// within the millisecond. The poll loop keeps both exact.
enum class Precision { Coarse, Precise };

class Timer : public Handle {
public:
    // Fires after milliseconds (Repeat::Always: then every milliseconds until stopped); a start of an
    // active timer starts it over.
    virtual void start(int milliseconds) = 0;
    virtual void stop() = 0;
    virtual bool active() const = 0;
};

// Calls posted through it run at a later turn of the loop, in the order posted; those that have not
// run yet are dropped with it.
class Poster : public Handle {
public:
    virtual void post(std::function<void()> call) = 0;
};

// A run of the loop inside a call, until quit (what a modal wait needs). A quit before exec is not
// remembered.
class NestedRun {
public:
    virtual ~NestedRun() = default;
    virtual void exec(unsigned flags = 0) = 0;
    virtual void quit() = 0;
};

class Loop {
public:
    virtual ~Loop() = default;

    virtual std::unique_ptr<Watch> watchReadable(int fd, std::function<void()> onReadable) = 0;
    virtual std::unique_ptr<Timer> makeTimer(Repeat repeat, Precision precision, std::function<void()> onTimeout) = 0;
    virtual std::unique_ptr<Poster> makePoster() = 0;
    // hook runs each time the loop is about to sleep, for as long as the handle lives.
    virtual std::unique_ptr<Handle> beforeWaiting(std::function<void()> hook) = 0;
    virtual std::unique_ptr<NestedRun> makeNestedRun() = 0;
    // One turn: what is pending (posted calls, readable watches, due timers) is handled; with
    // kWaitForMore and nothing pending, it first sleeps until something is.
    virtual void processEvents(unsigned flags = 0) = 0;
};

// The thread's loop; nullptr while none is installed (a process without an application object).
Loop* current();
// The thread's loop, for code that runs only inside a program: the process ends with a message when
// none is installed.
Loop& running();
// Makes loop the thread's loop (not owned; nullptr: none). Returns the one it replaces.
Loop* install(Loop* loop);

// Runs the loop for milliseconds with flags (a nested run that a timer ends); sleeps as long without a
// loop.
void runFor(uint32_t milliseconds, unsigned flags = 0);

} // namespace qv::loop
