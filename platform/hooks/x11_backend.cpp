#include "hooks/x11_backend.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>

#include <cstdlib>

namespace qv::journal {

std::unique_ptr<Backend> openX11Backend(std::string& whyNot) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        whyNot = "No X display (DISPLAY is not set): cannot record or play";
        return nullptr;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        whyNot = std::string("Cannot open X display ") + name + ": cannot record or play";
        return nullptr;
    }
    whyNot = "X11 recording and playback are not available yet";
    XCloseDisplay(display);
    return nullptr;
}

} // namespace qv::journal
