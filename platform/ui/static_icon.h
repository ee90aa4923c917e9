#pragma once
// The icon of an icon control (a static control with SS_ICON).
#include "ui/window.h"

#include <qvplatform/user.h>

namespace qv::ui {

// Shows icon (nullptr: none) in the control.
void showIcon(Window& window, HICON icon);
// STM_SETICON and STM_GETICON of a static control: true when handled, with the previous icon.
bool iconMessage(Window& window, UINT message, WPARAM wParam, LRESULT& result);

} // namespace qv::ui
