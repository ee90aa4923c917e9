// The window calls and VkKeyScan over their in-memory twins: the focus wait on a virtual time, the
// window under a point, the picker's pointer grab, and a keymap changed by the test.
#include <qvplatform/keyboard.h>
#include <qvplatform/keymap_memory.h>
#include <qvplatform/windows_memory.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

using qv::windows::MemoryWindows;

TEST(FocusWait, WaitsForTheWindowManagerAsksAgainAndOverrulesItAtTheEnd) {
    struct Case {
        const char* name;
        int looks;
        bool refuse;
        BOOL held;
        uint32_t elapsed;
        std::size_t activations; // the first request included
        std::size_t forced;
    };
    const Case cases[] = {
        {"at once", 0, false, TRUE, 0, 1, 0},
        {"after a few looks", 5, false, TRUE, 40, 1, 0},
        {"after more than a request's time", 40, false, TRUE, 390, 2, 0},
        {"never: given directly at the end", 0, true, TRUE, 1000, 5, 1},
    };
    for (const Case& c : cases) {
        MemoryWindows windows;
        const HWND target = windows.add("Target");
        windows.setFocusDelay(c.looks, c.refuse);
        ASSERT_EQ(SetForegroundWindow(target), TRUE) << c.name;
        EXPECT_EQ(WaitForWindowFocus(target, 1000), c.held) << c.name;
        EXPECT_EQ(windows.focus(), target) << c.name;
        EXPECT_EQ(windows.elapsed(), c.elapsed) << c.name;
        EXPECT_EQ(windows.activations().size(), c.activations) << c.name;
        EXPECT_EQ(windows.forcedFocus().size(), c.forced) << c.name;
    }
}

TEST(FocusWait, AFocusedChildCountsAndAWindowThatGoesEndsTheWait) {
    MemoryWindows windows;
    const HWND target = windows.add("Target", {0, 0, 100, 100});
    const HWND inside = windows.add("Button", {10, 10, 50, 30}, target);
    windows.setFocus(inside);
    EXPECT_EQ(WaitForWindowFocus(target, 1000), TRUE);

    windows.setFocus(nullptr);
    windows.setFocusDelay(0, true);
    windows.remove(target);
    EXPECT_EQ(SetForegroundWindow(target), FALSE);
    EXPECT_EQ(WaitForWindowFocus(target, 1000), FALSE);
    EXPECT_LT(windows.elapsed(), 1000u) << "a window that has gone is not waited for";
}

TEST(WindowCalls, FindByCaptionTopmostFirstAndTheDeepestNamedWindowUnderAPoint) {
    MemoryWindows windows;
    const HWND back = windows.add("Editor", {0, 0, 400, 300});
    const HWND front = windows.add("Editor", {200, 0, 600, 300});
    const HWND button = windows.add("OK", {220, 20, 260, 40}, front);
    windows.add("", {300, 20, 340, 40}, front); // a child without a caption
    EXPECT_EQ(FindWindow(nullptr, "Editor"), front);
    EXPECT_EQ(FindWindow(nullptr, "OK"), nullptr) << "child windows are not top-level";
    EXPECT_EQ(FindWindow(nullptr, "Edit"), nullptr);
    EXPECT_EQ(WindowFromPoint({230, 30}), button);
    EXPECT_EQ(WindowFromPoint({310, 30}), front);
    EXPECT_EQ(WindowFromPoint({100, 100}), back);
    EXPECT_EQ(WindowFromPoint({700, 100}), nullptr);
    EXPECT_EQ(qv::windows::captionOf(button), "OK");
    EXPECT_EQ(qv::windows::captionOf(nullptr), "");
}

TEST(WindowCalls, PickReturnsThePointOrNothingWithTheCursorAsked) {
    MemoryWindows windows;
    const qv::windows::PointerShape hand{2, 1, 1, 0, {0xFF000000, 0x00FFFFFF}};
    windows.setNextPick(POINT{12, 34});
    const auto picked = qv::windows::pickPoint(hand);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->x, 12);
    EXPECT_EQ(picked->y, 34);
    EXPECT_FALSE(qv::windows::pickPoint({})) << "cancelled";
    ASSERT_EQ(windows.picks().size(), 2u);
    EXPECT_EQ(windows.picks()[0].pixels, hand.pixels);
}

TEST(WindowCalls, TwinsNestAndRestoreTheOneBefore) {
    MemoryWindows outer;
    const HWND window = outer.add("Outer");
    {
        MemoryWindows inner;
        EXPECT_EQ(FindWindow(nullptr, "Outer"), nullptr);
    }
    EXPECT_EQ(FindWindow(nullptr, "Outer"), window);
}

TEST(KeymapTwin, VkKeyScanAsksTheCurrentKeymap) {
    {
        qv::keyboard::MemoryKeymap keymap;
        EXPECT_EQ(VkKeyScan(u'q'), 0x51) << "the US layout to start with";
        keymap.set(U'q', -1);
        keymap.set(U'é', 0xBA);
        EXPECT_EQ(VkKeyScan(u'q'), -1);
        EXPECT_EQ(VkKeyScan(u'é'), 0xBA);
        EXPECT_EQ(VkKeyScan(u'\n'), VK_RETURN) << "Enter keeps its key";
        qv::keyboard::refreshLayout();
        EXPECT_EQ(keymap.syncs(), 1);
    }
    EXPECT_EQ(VkKeyScan(u'é'), -1) << "without a display, the US layout again";
}

} // namespace
