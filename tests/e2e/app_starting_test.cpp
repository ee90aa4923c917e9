// The program started where it cannot show a window: one line says what is missing, and it ends with
// exit status 1 instead of aborting inside the toolkit.
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

struct Case {
    const char* environment;
    const char* says; // a part of the line
};

class WithoutADisplay : public testing::TestWithParam<Case> {};

TEST_P(WithoutADisplay, TheProgramSaysWhatIsMissingInOneLine) {
    qvtest::TempDir dir;
    const std::string command = "env -i PATH=/usr/bin:/bin HOME='" + dir.path() + "' " + GetParam().environment +
                                " " QUORVEX_BUILD_DIR "/app/quorvex >'" + dir.file("out") + "' 2>'" + dir.file("err") +
                                "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 1);
    const std::string said = qvtest::TempDir::read(dir.file("err"));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find(GetParam().says), std::string::npos) << said;
    EXPECT_EQ(said.rfind("quorvex: ", 0), 0u) << said;
    EXPECT_EQ(qvtest::TempDir::read(dir.file("out")), "");
}

INSTANTIATE_TEST_SUITE_P(
    Starting, WithoutADisplay,
    testing::Values(Case{"", "DISPLAY is not set"}, Case{"DISPLAY=:987", "cannot open the X display DISPLAY=:987"},
                    Case{"WAYLAND_DISPLAY=wayland-0", "needs an X11 display (XWayland)"},
                    Case{"WAYLAND_DISPLAY=wayland-0 DISPLAY=:987", "needs an X11 display (XWayland)"},
                    Case{"DISPLAY=:987 QT_QPA_PLATFORM=xcb", "cannot open the X display"}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

} // namespace
