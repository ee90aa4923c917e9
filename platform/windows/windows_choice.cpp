// Chooses the windows backend: the one a caller set, else the display's.
#include "windows/windows_choice.h"
#include "x11/x11_windows.h"

#include <qvplatform/windows.h>

namespace qv::windows {
namespace {

Backend* s_explicit = nullptr;

} // namespace

Backend& current() {
    return s_explicit ? *s_explicit : x11::x11Windows();
}

void setCurrent(Backend* backend) {
    s_explicit = backend;
}

Backend* explicitBackend() {
    return s_explicit;
}

} // namespace qv::windows
