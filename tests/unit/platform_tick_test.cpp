// The tick count outside the tests' virtual clock: the monotonic clock in milliseconds, cut to 32 bits.
#include <qvplatform/journal.h>
#include <qvplatform/tick.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <ctime>

namespace {

uint64_t monotonicMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
}

TEST(GetTickCount, IsTheMonotonicClockInMillisecondsWrappingAt32Bits) {
    ASSERT_FALSE(qv::journal::current().hasOwnClock());
    for (int round = 0; round < 100; ++round) {
        const uint64_t before = monotonicMilliseconds();
        const uint32_t tick = GetTickCount();
        const uint64_t after = monotonicMilliseconds();
        // Unsigned differences, so the check holds across the wrap as well.
        EXPECT_LE(static_cast<uint32_t>(tick - static_cast<uint32_t>(before)), static_cast<uint32_t>(after - before));
    }
}

} // namespace
