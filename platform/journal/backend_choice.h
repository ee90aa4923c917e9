#pragma once
// Which backend current() returns: the one a caller set, or else the automatic choice.
#include <qvplatform/journal.h>

namespace qv::journal {

// The backend set with setCurrent(), nullptr while the automatic choice is in use.
Backend* explicitBackend();

} // namespace qv::journal
