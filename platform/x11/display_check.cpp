#include "x11/display_check.h"
#include "x11/x11_display.h"

#include <cstdlib>

namespace qv::x11 {

namespace {

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

std::string missingDisplay(const std::string& program) {
    const std::string display = environment("DISPLAY");
    // The program's own connection answers: it stays open for the program's later calls.
    if (!display.empty() && X11Display::current()) {
        return "";
    }
    if (!environment("WAYLAND_DISPLAY").empty()) {
        return "this program needs an X11 display (XWayland), and this Wayland session " +
               (display.empty() ? std::string("offers none (DISPLAY is not set)") : "has none at DISPLAY=" + display) +
               ": install XWayland (package xwayland) or turn it on in the compositor's settings, then log in again";
    }
    if (display.empty()) {
        return "no X display (DISPLAY is not set): start it on an X11 desktop, or on a virtual one with \"xvfb-run "
               "-a " +
               program + "\"";
    }
    return "cannot open the X display DISPLAY=" + display +
           " (no X server answers there, or it does not let this user in)";
}

} // namespace qv::x11
