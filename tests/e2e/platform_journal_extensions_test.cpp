// A display without the extensions recording and playback need: nothing can be hooked and the reason
// says which one is missing.
#include "support/xvfb_server.h"

#include <qvplatform/journal.h>

#include <gmock/gmock.h>

namespace {

int32_t passOn(int16_t code, uint16_t wParam, EVENTMSG* event) {
    return CallNextHookEx(nullptr, code, wParam, event);
}

struct Disabled {
    const char* extension; // given to Xvfb's -extension
    const char* reason;    // what the reason says
};

class MissingExtension : public ::testing::TestWithParam<Disabled> {};

TEST_P(MissingExtension, NothingIsHookedAndTheReasonSaysWhy) {
    qvtest::XvfbServer server("640x480x24", {"-extension", GetParam().extension});
    QVTEST_REQUIRE_XVFB(server);
    qv::journal::chooseAgain();
    const char* reason = qv::journal::current().unavailableReason();
    ASSERT_NE(reason, nullptr);
    EXPECT_THAT(reason, ::testing::HasSubstr(GetParam().reason));
    EXPECT_EQ(SetWindowsHookEx(WH_JOURNALRECORD, passOn, nullptr, nullptr), nullptr);
    EXPECT_EQ(SetWindowsHookEx(WH_JOURNALPLAYBACK, passOn, nullptr, nullptr), nullptr);
}

// Xvfb drops RECORD together with XTEST, and RECORD is asked for first.
INSTANTIATE_TEST_SUITE_P(X11, MissingExtension,
                         ::testing::Values(Disabled{"RECORD", "lacks the RECORD extension"},
                                           Disabled{"XTEST", "extension: cannot record or play"}));

} // namespace
