// The playback's timer: due from the time it was armed for until it is armed again or cancelled, and its
// descriptor readable exactly as long, so that a nested event loop inside a turn finds it due too.
#include "../../platform/journal/precise_timer.h"

#include <qvplatform/tick.h>

#include <gtest/gtest.h>

#include <poll.h>

namespace {

using qv::journal::PreciseTimer;

// A timer armed for a time gone by fires within microseconds, not inside the call that armed it.
bool readable(const PreciseTimer& timer, int waitMs = 0) {
    pollfd descriptor{timer.fd(), POLLIN, 0};
    return poll(&descriptor, 1, waitMs) == 1;
}

constexpr int kFiring = 5000; // ms: at once, unless the machine stalls

TEST(PreciseTimer, StaysDueUntilArmedAgainOrCancelled) {
    PreciseTimer timer;
    ASSERT_GE(timer.fd(), 0);
    EXPECT_FALSE(timer.due());
    EXPECT_FALSE(readable(timer));

    timer.fireNow();
    EXPECT_TRUE(timer.due());
    EXPECT_TRUE(readable(timer, kFiring));
    EXPECT_TRUE(timer.due()) << "asking does not take the firing";
    EXPECT_TRUE(readable(timer));

    timer.fireAtTick(GetTickCount() + 60000);
    EXPECT_FALSE(timer.due());
    EXPECT_FALSE(readable(timer)) << "arming anew clears the firing";

    timer.fireAtTick(GetTickCount() - 5);
    EXPECT_TRUE(timer.due()) << "a millisecond that has begun fires at once";
    EXPECT_TRUE(readable(timer, kFiring));

    timer.cancel();
    EXPECT_FALSE(timer.due());
    EXPECT_FALSE(readable(timer));
}

} // namespace
