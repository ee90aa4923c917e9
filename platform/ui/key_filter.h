#pragma once
// Key presses reach the windows' PreTranslateMessage (accelerators, dialog keys) before the focus
// widget sees them.
#include <qvplatform/user.h>

namespace qv::ui {

// Installs the application-wide filter once (a QApplication must exist).
void installKeyFilter();
// Offers message to the CWnd objects from its window up to the top-level window; TRUE when one took it.
BOOL walkPreTranslateTree(MSG* message);

} // namespace qv::ui
