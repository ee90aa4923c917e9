// The X server goes away under the program, during a recording and during a playback: the program
// writes its log line, leaves the settings file as it was and ends with a clear message and status 1,
// instead of crashing or waiting for ever.
#include "e2e/app_installed_fixture.h"
#include "support/installed_program.h"
#include "support/xtest_injector.h"

#include <X11/keysym.h>

#include <chrono>
#include <cstdlib>
#include <sys/wait.h>

namespace {

using namespace std::chrono_literals;
using qvtest::Child;
using qvtest::logHas;
using qvtest::waitFor;
using qvtest::windowNamed;

class DisplayLost : public qvtest::InstalledProgram {};

TEST_F(DisplayLost, DuringARecordingOrAPlaybackTheProgramSaysSoAndEnds) {
    struct Case {
        const char* name;
        bool playing;
        const char* started;
    };
    for (const Case& c : {Case{"recording", false, "Record begin"}, Case{"playback", true, "Play begin"}}) {
        SCOPED_TRACE(c.name);
        qvtest::XvfbServer own;
        ASSERT_TRUE(own.running());
        const std::string settings = dir.file("config/quorvex/quorvex.INI");
        const std::string settingsBefore = qvtest::TempDir::read(settings);
        const std::string log = dir.file("Quorvex.log");
        std::filesystem::remove(log);
        const uint16_t shift = 0x10 | (0x2A << 8);
        std::vector<EVENTMSG> presses;
        for (uint32_t i = 0; i < 400; ++i) {
            presses.push_back({static_cast<uint16_t>(i % 2 ? 0x101 : 0x100), shift, 0, i * 50});
        }
        const std::string macro =
            dir.write("long.qvm", qvtest::macroFile("long.qvm", presses, kDefaultMacroFlags & ~OPT_MIN_ON_PLAY));
        std::vector<std::string> args = {dist + "/quorvex"};
        if (c.playing) {
            args.push_back(macro);
        }
        Child program(args, dir.path(), programEnvironment());
        ASSERT_TRUE(program.started());
        if (!c.playing) {
            std::string mainWindow;
            ASSERT_TRUE(waitFor([&] { return !(mainWindow = windowNamed("Quorvex - NoName.qvm")).empty(); }));
            // No window manager here: the focus is given directly.
            ASSERT_EQ(std::system(("xdotool windowfocus --sync " + mainWindow).c_str()), 0);
            qvtest::XTestInjector input;
            input.tap(input.keycode(XK_F9));
            input.sync();
        }
        ASSERT_TRUE(waitFor([&] { return logHas(log, c.started); }, 20s)) << qvtest::TempDir::read(log);

        own.crash();
        ASSERT_TRUE(program.exited(10s)) << "the program ends instead of waiting for a display that is gone";
        EXPECT_TRUE(WIFEXITED(program.status())) << "no crash";
        EXPECT_EQ(WEXITSTATUS(program.status()), 1);
        EXPECT_TRUE(logHas(log, "Display lost")) << qvtest::TempDir::read(log);
        EXPECT_EQ(qvtest::TempDir::read(settings), settingsBefore);
    }
}

} // namespace
