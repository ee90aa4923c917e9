// A picture event on a desktop: the installed program shows 33.DIB in its viewer, centred, fitted to
// the picture with the window manager's real frame sizes, above the main window that owns it; a click
// into the picture hides it, and the playback went on meanwhile.
#include "support/bitmap_files.h"
#include "support/installed_program.h"
#include "support/temp_dir.h"
#include "support/xtest_injector.h"
#include "ui/app_macro_file.h"

#include <messages.h>

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

using namespace std::chrono_literals;
using qvtest::waitFor;

constexpr int kWidth = 100;
constexpr int kHeight = 50;

// The colour of a screen pixel as 0xRRGGBB.
unsigned long screenPixel(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = image ? XGetPixel(image, 0, 0) & 0xFFFFFF : 0;
    if (image) {
        XDestroyImage(image);
    }
    return pixel;
}

// left, right, top, bottom as the window manager frames the window.
std::vector<int> frameExtents(const std::string& window) {
    const std::string text = qvtest::output("xprop -id " + window + " _NET_FRAME_EXTENTS");
    std::istringstream in(text.substr(text.find('=') + 1));
    std::vector<int> extents;
    for (std::string value; std::getline(in, value, ',');) {
        extents.push_back(std::stoi(value));
    }
    return extents;
}

// Width and height of the top-level window under the point.
std::pair<int, int> sizeOfWindowAt(int x, int y) {
    const std::string under = qvtest::output("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) +
                                             " getmouselocation --shell");
    const std::size_t at = under.find("WINDOW=");
    const std::string window = under.substr(at + 7, under.find('\n', at) - at - 7);
    const std::string geometry = qvtest::output("xdotool getwindowgeometry --shell " + window);
    const auto field = [&geometry](const char* name) {
        const std::size_t start = geometry.find(name) + std::strlen(name);
        return std::stoi(geometry.substr(start, geometry.find('\n', start) - start));
    };
    return {field("WIDTH="), field("HEIGHT=")};
}

class PictureOnADesktop : public qvtest::ProgramOnADesktop {};

TEST_F(PictureOnADesktop, ViewerShowsThePictureFittedWithTheRealFrameAndAClickHidesIt) {
    const qvtest::TempDir& dir = m_dir;
    const std::string& dist = m_dist;
    qvtest::DibPicture picture;
    picture.width = kWidth;
    picture.height = kHeight;
    picture.pixel = [](int, int) { return 0xC02040u; };
    dir.write("dist/33.DIB", qvtest::bitmapFile(picture));
    // The picture event comes once the window manager has framed the main window, whose frame the
    // program measures.
    const std::string macro =
        dir.write("dist/picture.qvm",
                  qvtest::macroFile(
                      "picture.qvm",
                      {{0x200, 5, 5, 0}, {0x200, 6, 6, 1500}, {EXTRA_EVENT, EXTRA_PICTURE, 0, 33}, {0x200, 7, 7, 1600}},
                      kDefaultMacroFlags & ~OPT_MIN_ON_PLAY));

    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    qvtest::XTestInjector input;
    ASSERT_TRUE(input.ok());
    qvtest::Child program({dist + "/quorvex", macro}, dist,
                          {"QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + dir.file("config")});
    ASSERT_TRUE(program.started());
    const std::string log = dist + "/Quorvex.log";
    ASSERT_TRUE(waitFor([&] { return qvtest::logHas(log, "Play end"); }, 30s)) << "the picture does not hold it";

    // Created 320 x 240 and centred on the 1280 x 1024 screen, the left edge on the 8-pixel grid, then
    // fitted keeping that corner.
    const int left = (480 + 4) & ~7;
    const int top = 392;
    ASSERT_TRUE(waitFor([&] { return screenPixel(display, left + 10, top + 10) == 0xC02040; }))
        << std::hex << screenPixel(display, left + 10, top + 10);
    std::string mainWindow;
    ASSERT_TRUE(waitFor([&] { return !(mainWindow = qvtest::windowNamed("Quorvex - .*picture.qvm")).empty(); }));
    const std::vector<int> frame = frameExtents(mainWindow);
    ASSERT_EQ(frame.size(), 4u);
    const int side = frame[0], caption = frame[2] - frame[3], border = 1;
    EXPECT_EQ(sizeOfWindowAt(left + 10, top + 10),
              std::make_pair(kWidth + 2 * side, kHeight + caption + 2 * side - border));

    input.motion(left + 10, top + 10);
    input.button(1, true);
    input.button(1, false, 30);
    input.sync();
    EXPECT_TRUE(waitFor([&] { return screenPixel(display, left + 10, top + 10) != 0xC02040; })) << "hidden by a click";
    program.signal(SIGTERM);
    EXPECT_TRUE(program.exited(10s));
    XCloseDisplay(display);
}

} // namespace
