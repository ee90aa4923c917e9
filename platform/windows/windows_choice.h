#pragma once
// Which windows backend current() returns: the one a caller set, or else the display's.
#include <qvplatform/windows.h>

namespace qv::windows {

// The backend set with setCurrent(), nullptr while the display's is in use.
Backend* explicitBackend();

} // namespace qv::windows
