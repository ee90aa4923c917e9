#include "support/xtest_injector.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>

#include <cstring>

namespace qvtest {

XTestInjector::XTestInjector() {
    m_display = XOpenDisplay(nullptr);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (m_display != nullptr && !XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
        XCloseDisplay(m_display);
        m_display = nullptr;
    }
}

XTestInjector::~XTestInjector() {
    if (m_display != nullptr) {
        XCloseDisplay(m_display);
    }
}

unsigned XTestInjector::keycode(unsigned long keysym) const {
    return XKeysymToKeycode(m_display, keysym);
}

unsigned long XTestInjector::keysymOf(unsigned keycode) const {
    int perKeycode = 0;
    KeySym* keysyms = XGetKeyboardMapping(m_display, static_cast<KeyCode>(keycode), 1, &perKeycode);
    if (keysyms == nullptr) {
        return 0;
    }
    const unsigned long first = perKeycode > 0 ? keysyms[0] : 0;
    XFree(keysyms);
    return first;
}

void XTestInjector::key(unsigned keycode, bool press, unsigned long delayMs) {
    XTestFakeKeyEvent(m_display, keycode, press ? True : False, delayMs);
    XFlush(m_display);
}

bool XTestInjector::deviceKey(unsigned keycode, bool press) {
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(m_display, XIAllDevices, &count);
    int id = -1;
    for (int i = 0; i < count; ++i) {
        if (devices[i].use == XISlaveKeyboard && std::strstr(devices[i].name, "XTEST") == nullptr) {
            id = devices[i].deviceid;
        }
    }
    if (devices != nullptr) {
        XIFreeDeviceInfo(devices);
    }
    XDevice* device = id >= 0 ? XOpenDevice(m_display, static_cast<XID>(id)) : nullptr;
    if (device == nullptr) {
        return false;
    }
    XTestFakeDeviceKeyEvent(m_display, device, keycode, press ? True : False, nullptr, 0, CurrentTime);
    XCloseDevice(m_display, device);
    XFlush(m_display);
    return true;
}

void XTestInjector::tap(unsigned keycode, unsigned long delayMs) {
    key(keycode, true, delayMs);
    key(keycode, false);
}

void XTestInjector::motion(int x, int y, unsigned long delayMs) {
    XTestFakeMotionEvent(m_display, -1, x, y, delayMs);
    XFlush(m_display);
}

void XTestInjector::button(unsigned button, bool press, unsigned long delayMs) {
    XTestFakeButtonEvent(m_display, button, press ? True : False, delayMs);
    XFlush(m_display);
}

void XTestInjector::sync() {
    XSync(m_display, False);
}

} // namespace qvtest
