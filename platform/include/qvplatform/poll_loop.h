#pragma once
// The event loop of a program that loads no toolkit (the command-line player): one poll(2) over the
// enabled watches, with the nearest timer's due time, to the nanosecond, as its time-out. Timers fire
// in the order they are due. What it made stays safe to destroy after it, and is dead from then on.
#include <qvplatform/event_loop.h>

#include <memory>

namespace qv::loop {

class PollLoop final : public Loop {
public:
    PollLoop();
    ~PollLoop() override;
    PollLoop(const PollLoop&) = delete;
    PollLoop& operator=(const PollLoop&) = delete;

    std::unique_ptr<Watch> watchReadable(int fd, std::function<void()> onReadable) override;
    std::unique_ptr<Timer> makeTimer(Repeat repeat, Precision precision, std::function<void()> onTimeout) override;
    std::unique_ptr<Poster> makePoster() override;
    std::unique_ptr<Handle> beforeWaiting(std::function<void()> hook) override;
    std::unique_ptr<NestedRun> makeNestedRun() override;
    void processEvents(unsigned flags = 0) override;

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace qv::loop
