#include "hooks/x11_stop_key.h"
#include "hooks/x11_xtest_devices.h"

#include <qvplatform/keyboard.h>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace qv::journal {

// F12 is Linux input code 88 on every keyboard the table knows.
X11StopKey::X11StopKey(Display* display, int xinputOpcode)
    : m_display(display), m_opcode(xinputOpcode),
      m_stopKeycode(
          keyboard::keyForEvent(VK_F12, 0x58, false).value_or(keyboard::PhysicalKey{VK_F12, 0x58, false, 88}).evdev +
          8u) {}

void X11StopKey::select(bool recording, bool playing) {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    if (recording || playing) {
        XISetMask(bits, XI_RawKeyPress);
    }
    if (recording) {
        XISetMask(bits, XI_RawKeyRelease);
        XISetMask(bits, XI_RawButtonPress);
        XISetMask(bits, XI_RawButtonRelease);
        XISetMask(bits, XI_RawMotion);
    }
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
    XFlush(m_display);
}

bool X11StopKey::isStopPress(XEvent& event) {
    XGenericEventCookie& cookie = event.xcookie;
    if (cookie.type != GenericEvent || cookie.extension != m_opcode || !XGetEventData(m_display, &cookie)) {
        return false;
    }
    bool stop = false;
    if (cookie.evtype == XI_RawKeyPress) {
        const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
        stop = static_cast<unsigned>(raw->detail) == m_stopKeycode && !isXTestDevice(raw->sourceid);
    }
    XFreeEventData(m_display, &cookie);
    return stop;
}

bool X11StopKey::isXTestDevice(int deviceId) {
    const auto known = m_xtestDevices.find(deviceId);
    if (known != m_xtestDevices.end()) {
        return known->second;
    }
    return m_xtestDevices[deviceId] = qv::journal::isXTestDevice(m_display, deviceId);
}

} // namespace qv::journal
