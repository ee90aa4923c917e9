// The shared display connection when its server goes away: the program goes on, the connection is
// released whole, and the next call finds the next server.
#include "../../platform/x11/x11_display.h"
#include "support/xvfb_server.h"

#include <qvplatform/keyboard.h>
#include <qvplatform/windows.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstddef>
#include <optional>

namespace {

std::size_t heapInUse() {
    return mallinfo2().uordblks;
}

TEST(SharedConnection, AConnectionWhoseServerHasGoneIsReleasedWhole) {
    constexpr int kRounds = 8;
    std::optional<std::size_t> afterFirstRounds;
    for (int round = 0; round < kRounds; ++round) {
        {
            qvtest::XvfbServer server;
            QVTEST_REQUIRE_XVFB(server);
            qv::keyboard::refreshLayout();
            EXPECT_EQ(VkKeyScan(u'q'), 0x51);
            EXPECT_EQ(FindWindow(nullptr, "No such window"), nullptr);
        }
        // The server has gone: the next call lets its connection go and finds no display.
        EXPECT_EQ(FindWindow(nullptr, "No such window"), nullptr);
        EXPECT_EQ(VkKeyScan(u'q'), 0x51) << "without a display, the US layout";
        if (round == 1) {
            afterFirstRounds = heapInUse();
        }
    }
    ASSERT_TRUE(afterFirstRounds);
    // A connection kept only as far as its socket leaves Xlib's display and its buffers behind
    // (tens of kilobytes each round).
    EXPECT_LT(heapInUse(), *afterFirstRounds + 16 * 1024) << "grew by " << heapInUse() - *afterFirstRounds;
}

} // namespace
