// A macro with a text event on a desktop: the program starts a terminal, clicks into it and types "ab" Enter,
// shows 12.TXT in the "Message:" dialog and types nothing while it is open; after OK a recorded click
// goes back into the terminal, "cd" Enter is typed there, and the program quits at the macro's end.
#include "support/installed_program.h"
#include "support/record_observer.h"
#include "support/temp_dir.h"
#include "support/xtest_injector.h"
#include "ui/app_macro_file.h"

#include <messages.h>

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

using namespace std::chrono_literals;
using qvtest::ObservedEvent;
using qvtest::waitFor;

constexpr uint16_t kKeyDown = 0x100;
constexpr uint16_t kKeyUp = 0x101;
constexpr uint16_t kButtonDown = 0x201;
constexpr uint16_t kButtonUp = 0x202;

// A key's press and release: the virtual key with the scan code above it.
std::vector<EVENTMSG> typed(uint16_t vk, uint16_t scan, uint32_t at) {
    const auto key = static_cast<uint16_t>(vk | (scan << 8));
    return {{kKeyDown, key, 0, at}, {kKeyUp, key, 0, at + 20}};
}

std::string macro() {
    std::string header = qvtest::macroHeader("extra.qvm", (kDefaultMacroFlags & ~OPT_MIN_ON_PLAY) | OPT_QUIT_ON_STOP);
    auto* options = reinterpret_cast<MacroOptions*>(header.data());
    // The terminal at the top left, whatever the main window's place; what is typed into it goes to a file.
    std::strcpy(options->executeFirst, "xterm -geometry 60x8+0+0 -title QvTerm -e tee typed.txt");
    std::strcpy(options->waitWindowCaption, "QvTerm");
    options->showMode = 1;
    // A click into the terminal first, as the recording began: it has the keyboard by the first key.
    std::vector<EVENTMSG> events = {{kButtonDown, 120, 50, 0}, {kButtonUp, 120, 50, 40}};
    for (const auto& key : {typed('A', 0x1E, 800), typed('B', 0x30, 860), typed(0x0D, 0x1C, 920)}) {
        events.insert(events.end(), key.begin(), key.end());
    }
    events.push_back({EXTRA_EVENT, EXTRA_TEXT, 0, 12});
    events.push_back({kButtonDown, 120, 50, 1100});
    events.push_back({kButtonUp, 120, 50, 1140});
    for (const auto& key : {typed('C', 0x2E, 1400), typed('D', 0x20, 1460), typed(0x0D, 0x1C, 1520)}) {
        events.insert(events.end(), key.begin(), key.end());
    }
    return header + qvtest::eventRecords(events);
}

std::vector<std::string> pressesOf(const std::vector<ObservedEvent>& events) {
    std::vector<std::string> presses;
    for (const ObservedEvent& event : events) {
        if (event.type == qvtest::kKeyPress || event.type == qvtest::kButtonPress) {
            presses.push_back(qvtest::describe(event));
        }
    }
    return presses;
}

class ExtraTextOnADesktop : public qvtest::ProgramOnADesktop {};

TEST_F(ExtraTextOnADesktop, DialogHoldsThePlaybackUntilOkAndTheMacroGoesOnIntoTheTerminal) {
    const qvtest::TempDir& dir = m_dir;
    const std::string& dist = m_dist;
    dir.write("dist/12.TXT", "Look at the terminal,\r\nthen press OK.");
    const std::string macroFile = dir.write("dist/extra.qvm", macro());

    qvtest::RecordObserver observer;
    ASSERT_TRUE(observer.ok());
    qvtest::XTestInjector input;
    ASSERT_TRUE(input.ok());
    qvtest::Child program({dist + "/quorvex", macroFile}, dist,
                          {"QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + dir.file("config")});
    ASSERT_TRUE(program.started());

    std::string dialog;
    ASSERT_TRUE(waitFor([&] { return !(dialog = qvtest::windowNamed("Message:")).empty(); }, 30s));
    const std::string typedFile = dist + "/typed.txt";
    EXPECT_TRUE(waitFor([&] { return qvtest::TempDir::read(typedFile) == "ab\n"; }));
    // The user takes a while to read; nothing of the macro's rest arrives meanwhile.
    std::this_thread::sleep_for(700ms);
    observer.waitForQuiet();
    const std::vector<std::string> beforeOk = pressesOf(observer.events());
    const std::vector<std::string> firstPart = {"ButtonPress 1", "KeyPress " + std::to_string(input.keycode(XK_a)),
                                                "KeyPress " + std::to_string(input.keycode(XK_b)),
                                                "KeyPress " + std::to_string(input.keycode(XK_Return))};
    EXPECT_EQ(beforeOk, firstPart);
    EXPECT_TRUE(qvtest::windowNamed("Ostrel Calvento Recorder and Player ").empty()) << "12.TXT was found";

    ASSERT_TRUE(qvtest::activate(dialog));
    input.tap(input.keycode(XK_Return));
    input.sync();
    EXPECT_TRUE(program.exited(20s)) << "quit on stop at the macro's end";
    EXPECT_TRUE(waitFor([&] { return qvtest::TempDir::read(typedFile) == "ab\ncd\n"; }))
        << qvtest::TempDir::read(typedFile);
    observer.waitForQuiet();
    std::vector<std::string> expected = firstPart;
    for (const std::string& press :
         {"KeyPress " + std::to_string(input.keycode(XK_Return)), std::string("ButtonPress 1"),
          "KeyPress " + std::to_string(input.keycode(XK_c)), "KeyPress " + std::to_string(input.keycode(XK_d)),
          "KeyPress " + std::to_string(input.keycode(XK_Return))}) {
        expected.push_back(press);
    }
    EXPECT_EQ(pressesOf(observer.events()), expected);
    const std::string log = qvtest::TempDir::read(dist + "/Quorvex.log");
    EXPECT_NE(log.find("Play begin\n"), std::string::npos) << log;
    EXPECT_TRUE(log.ends_with("Play end\nExit Quorvex\n")) << log;
    std::system("xdotool search --name '^QvTerm$' windowkill >/dev/null 2>&1");
}

} // namespace
