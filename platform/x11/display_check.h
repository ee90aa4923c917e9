#pragma once
// Whether the program can show its windows at all: it is an X11 program, which on a Wayland desktop
// needs the compositor's X server (XWayland).
#include <string>

namespace qv::x11 {

// "" when the display DISPLAY names opens; else one line that says what is missing and how to get it
// (program: how the user started the program).
std::string missingDisplay(const std::string& program);

} // namespace qv::x11
