// Frame sizes come from the window manager's real frame: openbox on a private Xvfb.
#include "support/openbox.h"
#include "support/xvfb_server.h"

#include <qvplatform/gdi.h>
#include <qvplatform/user.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

// _NET_FRAME_EXTENTS of a client window: left, right, top, bottom (all 0 until the manager sets it).
std::array<long, 4> frameExtents(Display* display, unsigned long window) {
    std::array<long, 4> extents{};
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, XInternAtom(display, "_NET_FRAME_EXTENTS", False), 0, 4, False, XA_CARDINAL,
                       &type, &format, &count, &left, &data);
    if (data && count == 4) {
        const auto* values = reinterpret_cast<const long*>(data);
        extents = {values[0], values[1], values[2], values[3]};
    }
    if (data) {
        XFree(data);
    }
    return extents;
}

TEST(FrameMetrics, FrameAndCaptionAreThoseOpenboxDraws) {
    qvtest::XvfbServer server;
    QVTEST_REQUIRE_XVFB(server);
    qvtest::Openbox manager;
    ASSERT_TRUE(manager.ready()) << "openbox did not start";
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    static int argc = 1;
    static char name[] = "platform_frame_metrics_test";
    static char* argv[] = {name, nullptr};
    QApplication application(argc, argv);

    HWND window = qv::gdi::createPlainWindow("Framed", 200, 100);
    ShowWindow(window, SW_SHOWNORMAL);
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    const unsigned long id = qv::gdi::widgetOf(window)->winId();
    std::array<long, 4> extents{};
    for (int attempt = 0; attempt < 500; ++attempt) {
        QApplication::processEvents();
        extents = frameExtents(display, id);
        if (extents[2] > 0 && qv::gdi::widgetOf(window)->frameGeometry() != qv::gdi::widgetOf(window)->geometry()) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    XCloseDisplay(display);
    ASSERT_GT(extents[2], 0) << "openbox framed the window";
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), extents[0]);
    EXPECT_EQ(GetSystemMetrics(SM_CYFRAME), extents[3]);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), extents[2] - extents[3]);
    EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
    DestroyWindow(window);
}

} // namespace
