#pragma once
// A wake-up at an exact millisecond of GetTickCount's clock: a monotonic timerfd armed with an absolute
// time, so the thread sleeps in its event loop until then and wakes within microseconds of it, without
// the millisecond rounding and slack of ordinary timers and without busy waiting.
#include <cstdint>

namespace qv::journal {

class PreciseTimer {
public:
    PreciseTimer();
    ~PreciseTimer();
    PreciseTimer(const PreciseTimer&) = delete;
    PreciseTimer& operator=(const PreciseTimer&) = delete;

    // Readable when the timer has fired.
    int fd() const { return m_fd; }
    // Fires at the start of millisecond `tick` (at once when it has begun).
    void fireAtTick(uint32_t tick);
    void fireNow();
    void cancel();
    // Consumes a firing; true when the timer had fired.
    bool take();

private:
    void armAt(int64_t monotonicNs);

    int m_fd;
};

} // namespace qv::journal
