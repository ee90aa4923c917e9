#include "../../platform/x11/x11_display.h"
#include "../../platform/x11/x11_windows.h"

#include <qvplatform/keyboard.h>
#include <qvplatform/windows.h>

#include "support/openbox.h"
#include "support/xvfb_server.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

// Waits (nothing is timed) until condition holds; false when it never does.
bool eventually(const std::function<bool()>& condition) {
    for (int i = 0; i < 500; ++i) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

// A plain top-level window of the test's own connection, as another application would make it.
class TestWindow {
public:
    struct Caption {
        std::string bytes;
        bool utf8; // in _NET_WM_NAME (and WM_NAME as STRING when false)
    };
    TestWindow(Display* display, const Caption& caption, int x, int y, bool map = true) : m_display(display) {
        m_id = XCreateSimpleWindow(display, DefaultRootWindow(display), x, y, 200, 100, 0, 0, 0xFFFFFF);
        XClassHint hint{const_cast<char*>("qvtest-window"), const_cast<char*>("QvTest")};
        XSetClassHint(display, m_id, &hint);
        if (caption.utf8) {
            XChangeProperty(display, m_id, XInternAtom(display, "_NET_WM_NAME", False),
                            XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(caption.bytes.data()),
                            static_cast<int>(caption.bytes.size()));
        } else {
            XStoreName(display, m_id, caption.bytes.c_str());
        }
        XSizeHints position{};
        position.flags = USPosition;
        position.x = x;
        position.y = y;
        XSetWMNormalHints(display, m_id, &position);
        if (map) {
            XMapWindow(display, m_id);
        }
        XSync(display, False);
    }
    ~TestWindow() {
        XDestroyWindow(m_display, m_id);
        XSync(m_display, False);
    }
    Window id() const { return m_id; }
    HWND handle() const { return qv::x11::handleOf(m_id); }
    bool viewable() const {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(m_display, m_id, &attributes) && attributes.map_state == IsViewable;
    }

    // A window manager that is still starting may drop the first map request: asks again until shown.
    bool shownByManager() const {
        int polls = 0;
        return eventually([&] {
            if (++polls % 50 == 0) {
                XMapWindow(m_display, m_id);
                XSync(m_display, False);
            }
            return viewable();
        });
    }

private:
    Display* m_display;
    Window m_id;
};

Window focusOf(Display* display) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(display, &focus, &revert);
    return focus;
}

class Windows : public testing::Test {
protected:
    void SetUp() override {
        QVTEST_REQUIRE_XVFB(m_server);
        m_display.reset(XOpenDisplay(m_server.display().c_str()));
        ASSERT_TRUE(m_display);
    }
    Display* display() const { return m_display.get(); }

    qvtest::XvfbServer m_server;
    std::unique_ptr<Display, int (*)(Display*)> m_display{nullptr, XCloseDisplay};
};

TEST_F(Windows, FindWindowMatchesTheWholeCaptionOnly) {
    const TestWindow target(display(), {"Target Window", false}, 10, 10);
    const TestWindow longer(display(), {"Target Window 2", false}, 300, 10);
    const TestWindow utf8(display(),
                          {"Gr\xC3\xB6\xC3\x9F"
                           "e \xE2\x80\x93 Fenster",
                           true},
                          10, 300);
    const TestWindow latin1(display(), {"Caf\xE9", false}, 300, 300);
    const TestWindow hidden(display(), {"Hidden Window", false}, 600, 10, false);

    const struct {
        const char* className;
        const char* caption;
        HWND expected;
    } rows[] = {
        {nullptr, "Target Window", target.handle()},
        {nullptr, "Target Window 2", longer.handle()},
        {nullptr, "Target", nullptr},
        {nullptr, "Target Window ", nullptr},
        {nullptr, "target window", nullptr},
        {nullptr,
         "Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x80\x93 Fenster",
         utf8.handle()},
        {nullptr, "Caf\xC3\xA9", latin1.handle()},
        {nullptr, "Hidden Window", nullptr},
        {"QvTest", "Target Window", target.handle()},
        {"qvtest-window", "Target Window", target.handle()},
        {"OtherClass", "Target Window", nullptr},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(FindWindow(row.className, row.caption), row.expected) << row.caption;
    }
    EXPECT_EQ(qv::windows::captionOf(target.handle()), "Target Window");
    EXPECT_EQ(qv::windows::captionOf(latin1.handle()), "Caf\xC3\xA9");
    EXPECT_EQ(qv::x11::windowId(target.handle()), target.id());
    EXPECT_EQ(qv::x11::windowId(reinterpret_cast<HWND>(0x10004)), 0u) << "not a handle of an X window";
}

TEST_F(Windows, WindowFromPointGivesTheWindowThere) {
    const TestWindow left(display(), {"Left", false}, 10, 10);
    const TestWindow right(display(), {"Right", false}, 400, 10);
    EXPECT_EQ(WindowFromPoint({50, 50}), left.handle());
    EXPECT_EQ(WindowFromPoint({450, 100}), right.handle());
    EXPECT_EQ(WindowFromPoint({900, 900}), nullptr);
}

TEST_F(Windows, WindowFromPointFindsANamedChildWindowOfAnotherProgram) {
    const TestWindow parent(display(), {"Dialog", false}, 10, 10);
    const Window button = XCreateSimpleWindow(display(), parent.id(), 20, 20, 60, 30, 0, 0, 0xCCCCCC);
    XStoreName(display(), button, "OK");
    const Window unnamed = XCreateSimpleWindow(display(), parent.id(), 100, 20, 60, 30, 0, 0, 0xCCCCCC);
    XMapWindow(display(), button);
    XMapWindow(display(), unnamed);
    XSync(display(), False);
    EXPECT_EQ(WindowFromPoint({10 + 30, 10 + 30}), qv::x11::handleOf(button));
    EXPECT_EQ(qv::windows::captionOf(WindowFromPoint({10 + 30, 10 + 30})), "OK");
    EXPECT_EQ(WindowFromPoint({10 + 120, 10 + 30}), parent.handle()) << "a child without a caption";
    EXPECT_EQ(WindowFromPoint({10 + 5, 10 + 80}), parent.handle());
}

TEST_F(Windows, EveryCallAndTheKeymapShareOneConnection) {
    const TestWindow window(display(), {"Shared", false}, 10, 10);
    const int before = qv::x11::connectionsOpened();
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(FindWindow(nullptr, "Shared"), window.handle());
        EXPECT_EQ(WindowFromPoint({50, 50}), window.handle());
        EXPECT_EQ(qv::windows::captionOf(window.handle()), "Shared");
        EXPECT_EQ(VkKeyScan(u'q'), 0x51);
    }
    EXPECT_EQ(qv::x11::connectionsOpened() - before, 1);
}

// Presses what the picker waits for again and again from a connection of its own until it has
// returned: presses sent before its grab go to no one.
class PickerInput {
public:
    PickerInput(const std::string& displayName, std::function<void(Display*)> press)
        : m_thread([this, displayName, press] {
              Display* display = XOpenDisplay(displayName.c_str());
              while (display && !m_done) {
                  press(display);
                  XSync(display, False);
                  std::this_thread::sleep_for(std::chrono::milliseconds(30));
              }
              if (display) {
                  XCloseDisplay(display);
              }
          }) {}
    ~PickerInput() {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

void tapKey(Display* display, KeySym key) {
    const KeyCode code = XKeysymToKeycode(display, key);
    XTestFakeKeyEvent(display, code, True, CurrentTime);
    XTestFakeKeyEvent(display, code, False, CurrentTime);
}

bool grabsSucceed(Display* display) {
    const Window root = DefaultRootWindow(display);
    const bool pointer = XGrabPointer(display, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                                      CurrentTime) == GrabSuccess;
    const bool keyboard = XGrabKeyboard(display, root, False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    XUngrabPointer(display, CurrentTime);
    XUngrabKeyboard(display, CurrentTime);
    XSync(display, False);
    return pointer && keyboard;
}

TEST_F(Windows, PickerTakesThePointerUntilTheLeftButtonOrACancelKeyAndGivesItBack) {
    std::vector<uint32_t> arrow(16 * 16, 0x00000000);
    for (int i = 0; i < 16; ++i) {
        arrow[std::size_t(i * 16 + i)] = 0xFF000000;
    }
    struct Case {
        const char* name;
        std::function<void(Display*)> press;
        std::optional<POINT> picked;
    };
    const Case cases[] = {
        {"left button",
         [](Display* d) {
             XTestFakeMotionEvent(d, 0, 123, 45, CurrentTime);
             XTestFakeButtonEvent(d, 1, True, CurrentTime);
             XTestFakeButtonEvent(d, 1, False, CurrentTime);
         },
         POINT{123, 45}},
        {"Escape", [](Display* d) { tapKey(d, XK_Escape); }, std::nullopt},
        {"F12", [](Display* d) { tapKey(d, XK_F12); }, std::nullopt},
    };
    for (const Case& c : cases) {
        std::optional<POINT> picked;
        {
            const PickerInput input(m_server.display(), c.press);
            picked = qv::windows::pickPoint({16, 16, 0, 0, arrow});
        }
        ASSERT_EQ(picked.has_value(), c.picked.has_value()) << c.name;
        if (picked) {
            EXPECT_EQ(picked->x, c.picked->x) << c.name;
            EXPECT_EQ(picked->y, c.picked->y) << c.name;
        }
        EXPECT_TRUE(grabsSucceed(display())) << c.name << ": pointer and keyboard are given back";
    }

    // Another program holds the pointer: nothing to pick, and the keyboard is not kept either.
    ASSERT_EQ(XGrabPointer(display(), DefaultRootWindow(display()), False, ButtonPressMask, GrabModeAsync,
                           GrabModeAsync, None, None, CurrentTime),
              GrabSuccess);
    XSync(display(), False);
    EXPECT_FALSE(qv::windows::pickPoint({}));
    XUngrabPointer(display(), CurrentTime);
    XSync(display(), False);
    EXPECT_TRUE(grabsSucceed(display()));
}

TEST_F(Windows, ActivationGivesTheFocusWithoutAWindowManager) {
    const TestWindow first(display(), {"First", false}, 10, 10);
    const TestWindow second(display(), {"Second", false}, 300, 10);
    for (const TestWindow* window : {&first, &second, &first}) {
        ASSERT_EQ(SetForegroundWindow(window->handle()), TRUE);
        EXPECT_EQ(WaitForWindowFocus(window->handle(), 2000), TRUE);
        EXPECT_EQ(focusOf(display()), window->id());
    }
    EXPECT_EQ(SetForegroundWindow(qv::x11::handleOf(0x1FFFFFFF)), FALSE) << "no such window";
    EXPECT_EQ(SetForegroundWindow(nullptr), FALSE);
}

TEST_F(Windows, UnderAWindowManagerTheClientIsFoundAndActivated) {
    const qvtest::Openbox manager;
    ASSERT_TRUE(manager.ready()) << "openbox did not start";
    const TestWindow editor(display(), {"Editor - notes.txt", true}, 10, 10);
    const TestWindow other(display(), {"Other", false}, 300, 200);
    ASSERT_TRUE(editor.shownByManager() && other.shownByManager());

    Window root = None;
    Window frame = None;
    Window* children = nullptr;
    unsigned int count = 0;
    XQueryTree(display(), editor.id(), &root, &frame, &children, &count);
    if (children) {
        XFree(children);
    }
    ASSERT_NE(frame, root) << "the window manager has put a frame around the window";

    const HWND found = FindWindow(nullptr, "Editor - notes.txt");
    EXPECT_EQ(found, editor.handle()) << "the application's window, not the frame around it";
    EXPECT_EQ(FindWindow(nullptr, "Editor"), nullptr);

    for (const TestWindow* window : {&editor, &other, &editor}) {
        ASSERT_EQ(SetForegroundWindow(window->handle()), TRUE);
        EXPECT_EQ(WaitForWindowFocus(window->handle(), 3000), TRUE);
        EXPECT_EQ(focusOf(display()), window->id());
    }

    XWindowAttributes attributes{};
    XGetWindowAttributes(display(), editor.id(), &attributes);
    int x = 0;
    int y = 0;
    Window child = None;
    XTranslateCoordinates(display(), editor.id(), DefaultRootWindow(display()), 20, 20, &x, &y, &child);
    EXPECT_EQ(WindowFromPoint({x, y}), editor.handle());
}

TEST_F(Windows, AMinimisedWindowIsFoundAndRestored) {
    const qvtest::Openbox manager;
    ASSERT_TRUE(manager.ready()) << "openbox did not start";
    const TestWindow window(display(), {"Minimised", false}, 10, 10);
    ASSERT_TRUE(window.shownByManager());
    XIconifyWindow(display(), window.id(), DefaultScreen(display()));
    XSync(display(), False);
    ASSERT_TRUE(eventually([&] { return !window.viewable(); }));

    ASSERT_EQ(FindWindow(nullptr, "Minimised"), window.handle());
    ASSERT_EQ(SetForegroundWindow(window.handle()), TRUE);
    EXPECT_EQ(WaitForWindowFocus(window.handle(), 3000), TRUE);
    EXPECT_TRUE(window.viewable());
}

TEST(WindowsWithoutDisplay, FindNothingAndFail) {
    const char* saved = std::getenv("DISPLAY");
    const std::string restore = saved ? saved : "";
    ::setenv("DISPLAY", ":65000", 1);
    EXPECT_EQ(FindWindow(nullptr, "Anything"), nullptr);
    EXPECT_EQ(WindowFromPoint({1, 1}), nullptr);
    EXPECT_EQ(SetForegroundWindow(qv::x11::handleOf(0x200001)), FALSE);
    EXPECT_EQ(WaitForWindowFocus(qv::x11::handleOf(0x200001), 10), FALSE);
    saved ? ::setenv("DISPLAY", restore.c_str(), 1) : ::unsetenv("DISPLAY");
}

} // namespace
