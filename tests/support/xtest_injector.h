#pragma once
// Input as a user would make it, through XTEST on a connection of its own. Every call is flushed;
// delayMs asks the server to wait that long before the event (XTEST's own delay), so gaps between
// events are kept by the server, not by the test's sleeps.
//
//   qvtest::XTestInjector input;
//   input.key(input.keycode(XK_a), true);
//   input.key(input.keycode(XK_a), false, 20); // released 20 ms later
struct _XDisplay;

namespace qvtest {

class XTestInjector {
public:
    XTestInjector(); // on $DISPLAY
    ~XTestInjector();
    XTestInjector(const XTestInjector&) = delete;
    XTestInjector& operator=(const XTestInjector&) = delete;

    bool ok() const { return m_display != nullptr; }
    _XDisplay* display() const { return m_display; }
    // The keycode of a keysym in the server's keymap (0 when none).
    unsigned keycode(unsigned long keysym) const;
    // The first keysym the server's keymap has for a keycode now (0 when none).
    unsigned long keysymOf(unsigned keycode) const;

    void key(unsigned keycode, bool press, unsigned long delayMs = 0);
    // A key event of the server's own keyboard device (not the XTEST one), as a real keyboard makes it.
    // False when the server has no such device.
    bool deviceKey(unsigned keycode, bool press);
    // Press and release.
    void tap(unsigned keycode, unsigned long delayMs = 0);
    // Absolute root coordinates.
    void motion(int x, int y, unsigned long delayMs = 0);
    void button(unsigned button, bool press, unsigned long delayMs = 0);
    // Waits until the server has handled everything sent so far.
    void sync();

private:
    _XDisplay* m_display = nullptr;
};

} // namespace qvtest
