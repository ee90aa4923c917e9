#include "hooks/x11_stop_key.h"

#include <qvplatform/keyboard.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <cstring>

namespace qv::journal {

X11StopKey::X11StopKey(Display* display, int xinputOpcode)
    : m_display(display), m_opcode(xinputOpcode),
      m_stopKeycode(keyboard::keyForEvent(VK_F12, 0x58, false).value_or(keyboard::PhysicalKey{0, 0, false, 88}).evdev +
                    8u),
      m_xtestProperty(XInternAtom(display, "XTEST Device", True)) {}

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

// The server marks its XTEST devices with a property; servers without it name them "... XTEST ...".
bool X11StopKey::isXTestDevice(int deviceId) {
    const auto known = m_xtestDevices.find(deviceId);
    if (known != m_xtestDevices.end()) {
        return known->second;
    }
    bool xtest = false;
    if (m_xtestProperty != None) {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long left = 0;
        unsigned char* data = nullptr;
        if (XIGetProperty(m_display, deviceId, m_xtestProperty, 0, 1, False, AnyPropertyType, &type, &format, &items,
                          &left, &data) == Success &&
            data != nullptr) {
            xtest = items > 0 && format == 8 && data[0] != 0;
            XFree(data);
        }
    } else {
        int count = 0;
        if (XIDeviceInfo* info = XIQueryDevice(m_display, deviceId, &count)) {
            xtest = count > 0 && std::strstr(info->name, "XTEST") != nullptr;
            XIFreeDeviceInfo(info);
        }
    }
    m_xtestDevices[deviceId] = xtest;
    return xtest;
}

} // namespace qv::journal
