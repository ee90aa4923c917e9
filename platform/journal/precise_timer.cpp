#include "journal/precise_timer.h"

#include <ctime>
#include <sys/timerfd.h>
#include <unistd.h>

namespace qv::journal {
namespace {

constexpr int64_t kNsPerMs = 1000000;

int64_t monotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

} // namespace

PreciseTimer::PreciseTimer() : m_fd(timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)) {}

PreciseTimer::~PreciseTimer() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

void PreciseTimer::fireAtTick(uint32_t tick) {
    // GetTickCount is the monotonic clock's milliseconds cut to 32 bits: find the wanted millisecond
    // near the current one, so the counter's wrap does not matter.
    const int64_t nowMs = monotonicNs() / kNsPerMs;
    const int32_t ahead = static_cast<int32_t>(tick - static_cast<uint32_t>(nowMs));
    armAt((nowMs + ahead) * kNsPerMs);
}

void PreciseTimer::fireNow() {
    armAt(1); // any time in the past fires at once; 0 would disarm
}

// Disarming, like arming, clears the firing the descriptor holds.
void PreciseTimer::cancel() {
    const itimerspec off{};
    timerfd_settime(m_fd, 0, &off, nullptr);
    m_dueNs = -1;
}

bool PreciseTimer::due() const {
    return m_dueNs >= 0 && monotonicNs() >= m_dueNs;
}

void PreciseTimer::armAt(int64_t dueNs) {
    if (dueNs < 1) {
        dueNs = 1;
    }
    itimerspec when{};
    when.it_value.tv_sec = static_cast<time_t>(dueNs / 1000000000);
    when.it_value.tv_nsec = static_cast<long>(dueNs % 1000000000);
    timerfd_settime(m_fd, TFD_TIMER_ABSTIME, &when, nullptr);
    m_dueNs = dueNs;
}

} // namespace qv::journal
