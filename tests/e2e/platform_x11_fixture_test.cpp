// The shared end-to-end fixture: a private Xvfb, the XTEST injector and the RECORD observer agree.
#include "support/record_observer.h"
#include "support/xtest_injector.h"
#include "support/xvfb_server.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::vector<std::string> described(const std::vector<qvtest::ObservedEvent>& events) {
    std::vector<std::string> result;
    for (const auto& event : events) {
        result.push_back(qvtest::describe(event));
    }
    return result;
}

TEST(X11Fixture, ObserverSeesWhatTheInjectorSendsWithServerGaps) {
    const char* before = std::getenv("DISPLAY");
    const std::string outer = before != nullptr ? before : "(none)";
    {
        qvtest::XvfbServer server;
        QVTEST_REQUIRE_XVFB(server);
        EXPECT_EQ(std::string(std::getenv("DISPLAY")), server.display());

        qvtest::RecordObserver observer;
        ASSERT_TRUE(observer.ok());
        qvtest::XTestInjector input;
        ASSERT_TRUE(input.ok());
        const unsigned a = input.keycode(XK_a);
        input.key(a, true);
        input.key(a, false, 30);
        input.motion(100, 200, 10);
        input.button(1, true);
        input.button(1, false);
        input.sync();
        ASSERT_TRUE(observer.waitForCount(5));
        const auto seen = observer.events();
        EXPECT_THAT(described(seen),
                    ::testing::ElementsAre("KeyPress " + std::to_string(a), "KeyRelease " + std::to_string(a),
                                           "MotionNotify 100,200", "ButtonPress 1", "ButtonRelease 1"));
        EXPECT_GE(seen[1].time - seen[0].time, 30u);
        EXPECT_LT(seen[1].time - seen[0].time, 100u);
        EXPECT_EQ(seen[3].rootX, 100);
    }
    const char* after = std::getenv("DISPLAY");
    EXPECT_EQ(after != nullptr ? std::string(after) : "(none)", outer);
}

} // namespace
