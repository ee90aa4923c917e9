// A user's first macro on a desktop: the installed program is started, F9 starts a recording, typing
// goes to another window, F12 ends it, the Play button replays it, and an independent observer of the
// X server sees the typed keys again with their gaps.
#include "e2e/app_installed_fixture.h"
#include "support/installed_program.h"
#include "support/record_observer.h"
#include "support/temp_dir.h"
#include "support/xtest_injector.h"
#include "support/xvfb_server.h"
#include "ui/app_macro_file.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using qvtest::activate;
using qvtest::Child;
using qvtest::InstalledProgram;
using qvtest::keyEventsOf;
using qvtest::logHas;
using qvtest::waitFor;
using qvtest::windowManagerRunning;
using qvtest::windowNamed;

TEST_F(InstalledProgram, TypedKeysAreReplayedAtTheirGaps) {
    Child windowManager({"openbox"}, dir.path());
    ASSERT_TRUE(windowManager.started());
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const Window target = XCreateSimpleWindow(display, DefaultRootWindow(display), 600, 500, 300, 100, 1, 0, 0xffffff);
    XStoreName(display, target, "Typing target");
    XMapRaised(display, target);
    XSync(display, False);
    ASSERT_TRUE(waitFor([&] { return windowManagerRunning(display); }));

    qvtest::RecordObserver observer;
    ASSERT_TRUE(observer.ok());
    Child program({dist + "/quorvex"}, dist, {"QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + dir.file("config")});
    ASSERT_TRUE(program.started());
    std::string mainWindow;
    ASSERT_TRUE(waitFor([&] { return !(mainWindow = windowNamed("Quorvex - NoName.qvm")).empty(); }));
    const std::string log = dist + "/Quorvex.log";
    ASSERT_TRUE(waitFor([&] { return logHas(log, "Loaded Profile"); }));

    qvtest::XTestInjector input;
    ASSERT_TRUE(input.ok());
    ASSERT_TRUE(activate(mainWindow));
    input.tap(input.keycode(XK_F9));
    ASSERT_TRUE(waitFor([&] { return logHas(log, "Record begin"); }));

    XSetInputFocus(display, target, RevertToParent, CurrentTime);
    XSync(display, False);
    const std::vector<unsigned> typed = {input.keycode(XK_q), input.keycode(XK_v), input.keycode(XK_m)};
    input.tap(typed[0], 100);
    input.tap(typed[1], 300);
    input.tap(typed[2], 150);
    input.sync();
    input.tap(input.keycode(XK_F12), 200);
    ASSERT_TRUE(waitFor([&] { return logHas(log, "Record end"); }));

    ASSERT_TRUE(qvtest::pressAltWith(input, mainWindow, XK_p)); // the Play button's mnemonic
    ASSERT_TRUE(waitFor([&] { return logHas(log, "Play end"); }));
    observer.waitForQuiet();

    const auto keys = keyEventsOf(observer.events(), typed);
    ASSERT_EQ(keys.size(), 12u) << "typed and replayed: three presses and releases each";
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(keys[6 + i].type, keys[i].type) << i;
        EXPECT_EQ(keys[6 + i].detail, keys[i].detail) << i;
    }
    for (std::size_t i = 1; i < 6; ++i) {
        const int typedGap = static_cast<int>(keys[i].time - keys[i - 1].time);
        const int replayedGap = static_cast<int>(keys[6 + i].time - keys[6 + i - 1].time);
        EXPECT_NEAR(replayedGap, typedGap, 25) << "gap " << i;
    }
    for (const char* line : {"Quorvex LogFile Created!", "Record begin", "Record end", "Play begin", "Play end"}) {
        EXPECT_TRUE(logHas(log, line)) << line;
    }

    ASSERT_TRUE(qvtest::pressAltWith(input, mainWindow, XK_F4));
    EXPECT_TRUE(program.exited(10s));
    EXPECT_TRUE(logHas(log, "Exit Quorvex"));
    EXPECT_TRUE(std::filesystem::exists(dir.file("config/quorvex/quorvex.INI")));
    XDestroyWindow(display, target);
    XCloseDisplay(display);
}

// A compiled macro program made by hand the way the compiler makes it: the player template with the
// macro's offset in its marker slot and the macro appended. Started, it plays and closes by itself.
TEST_F(InstalledProgram, CompiledProgramPlaysItsOwnMacroAndCloses) {
    std::string program = qvtest::TempDir::read(dist + "/QVMDAT.DAT");
    const std::size_t constant = program.find("QVMDO");
    const std::size_t slot = program.find("QVMDO", constant + 1);
    ASSERT_NE(slot, std::string::npos);
    const std::string offset = std::to_string(program.size()) + "------------";
    program.replace(slot, offset.size(), offset);

    const uint16_t q = 0x51 | (0x10 << 8);
    const auto offsetOfMacro = static_cast<int32_t>(program.size());
    program +=
        qvtest::macroHeader("MyMacro.exe", kDefaultMacroFlags | OPT_QUIT_ON_STOP | OPT_NEVER_EDIT, offsetOfMacro);
    program += qvtest::eventRecords({{0x100, q, 0, 1000}, {0x101, q, 0, 1150}});
    const std::string compiled = dir.write("dist/MyMacro.exe", program);
    std::filesystem::permissions(compiled, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);

    qvtest::RecordObserver observer;
    ASSERT_TRUE(observer.ok());
    qvtest::XTestInjector input;
    Child started({compiled}, dist, {"QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + dir.file("config")});
    ASSERT_TRUE(started.started());
    EXPECT_TRUE(started.exited(20s)) << "the program closes when its macro has played";
    observer.waitForQuiet();
    const auto keys = keyEventsOf(observer.events(), {input.keycode(XK_q)});
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_NEAR(static_cast<int>(keys[1].time - keys[0].time), 150, 25);
    const std::string log = dist + "/Quorvex.log";
    for (const char* line : {"Loaded Profile", "Fired!", "Play begin", "Play end", "Exit Quorvex"}) {
        EXPECT_TRUE(logHas(log, line)) << line;
    }
    const std::string settings = qvtest::TempDir::read(dir.file("config/quorvex/MyMacro.INI"));
    EXPECT_NE(settings.find("ShowTip=0"), std::string::npos);
}

// A macro that names an application to start first: the program starts it, waits for its window,
// gives it the focus and then plays into it.
TEST_F(InstalledProgram, ExecuteFirstStartsTheApplicationAndWaitsForItsWindow) {
    const uint16_t q = 0x51 | (0x10 << 8);
    std::string header = qvtest::macroHeader("target.qvm", kDefaultMacroFlags & ~OPT_MIN_ON_PLAY);
    auto* options = reinterpret_cast<MacroOptions*>(header.data());
    std::strcpy(options->executeFirst, "xmessage -title QuorvexTarget ready");
    std::strcpy(options->waitWindowCaption, "QuorvexTarget");
    options->showMode = 1;
    const std::string macro =
        dir.write("target.qvm", header + qvtest::eventRecords({{0x100, q, 0, 0}, {0x101, q, 0, 90}}));

    qvtest::RecordObserver observer;
    ASSERT_TRUE(observer.ok());
    qvtest::XTestInjector input;
    Child program({dist + "/quorvex", macro}, dist, {"QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + dir.file("config")});
    ASSERT_TRUE(program.started());
    const std::string log = dist + "/Quorvex.log";
    ASSERT_TRUE(waitFor([&] { return logHas(log, "Play end"); }, 20s));
    observer.waitForQuiet();
    EXPECT_EQ(keyEventsOf(observer.events(), {input.keycode(XK_q)}).size(), 2u);
    const std::string written = qvtest::TempDir::read(log);
    EXPECT_NE(written.find("Play begin\nWarning: Can't find Window\nWaiting for window:\nQuorvexTarget\nFocus on "
                           "window:\nQuorvexTarget\nPlay end\n"),
              std::string::npos)
        << written;
    EXPECT_FALSE(windowNamed("QuorvexTarget").empty());
}

} // namespace
