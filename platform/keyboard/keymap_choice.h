#pragma once
// Which keymap currentKeymap() returns: the one a caller set, or else the display's.
#include <qvplatform/keymap.h>

namespace qv::keyboard {

// The keymap set with setCurrentKeymap(), nullptr while the display's is in use.
Keymap* explicitKeymap();

} // namespace qv::keyboard
