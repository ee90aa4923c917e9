// keybd_event hands each key event to the journal backend at once.
#include <qvplatform/journal_memory.h>
#include <qvplatform/keyboard.h>

#include <gtest/gtest.h>

namespace {

TEST(KeybdEvent, HandsTheKeyToTheBackend) {
    qv::journal::MemoryBackend backend;
    keybd_event(0x28, 0x50, 0, 0);
    keybd_event(0x28, 0x50, KEYEVENTF_KEYUP, 7);
    keybd_event(0x11, 0x1D, KEYEVENTF_EXTENDEDKEY, 0);
    keybd_event(0x11, 0x1D, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);

    const auto& injected = backend.injected();
    ASSERT_EQ(injected.size(), 4u);
    const struct {
        uint16_t message;
        uint16_t paramL;
        uint16_t paramH;
    } expected[] = {{WM_KEYDOWN, 0x5028, 0},
                    {WM_KEYUP, 0x5028, 0},
                    {WM_KEYDOWN, 0x1D11, kExtendedKeyFlag},
                    {WM_KEYUP, 0x1D11, kExtendedKeyFlag}};
    for (std::size_t i = 0; i < injected.size(); ++i) {
        EXPECT_EQ(injected[i].event.message, expected[i].message) << i;
        EXPECT_EQ(injected[i].event.paramL, expected[i].paramL) << i;
        EXPECT_EQ(injected[i].event.paramH & kExtendedKeyFlag, expected[i].paramH) << i;
    }
}

} // namespace
