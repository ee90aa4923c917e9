#pragma once
// A wake-up at an exact millisecond of GetTickCount's clock: a monotonic timerfd armed with an absolute
// time, so the thread sleeps in its event loop until then and wakes within microseconds of it, without
// the millisecond rounding and slack of ordinary timers and without busy waiting. A firing is not read
// off the descriptor: it stays readable until the timer is armed again or cancelled, so a nested event
// loop inside the turn that handles it finds it due as well, and a turn costs one call to the kernel.
#include <cstdint>

namespace qv::journal {

class PreciseTimer {
public:
    PreciseTimer();
    ~PreciseTimer();
    PreciseTimer(const PreciseTimer&) = delete;
    PreciseTimer& operator=(const PreciseTimer&) = delete;

    // Readable while the timer is due.
    int fd() const { return m_fd; }
    // Fires at the start of millisecond `tick` (at once when it has begun).
    void fireAtTick(uint32_t tick);
    void fireNow();
    void cancel();
    // True from the time it was armed for until it is armed again or cancelled.
    bool due() const;

private:
    void armAt(int64_t dueNs);

    int m_fd;
    int64_t m_dueNs = -1; // -1: not armed
};

} // namespace qv::journal
