#pragma once
// The Qt menu behind a pop-up menu handle, and the command of an item.
#include <qvplatform/menu.h>

class QAction;
class QMenu;

namespace qv::ui {

// nullptr when the handle is not a live pop-up.
QMenu* popupOf(HMENU menu);
// The command id of a menu item.
UINT commandOf(const QAction* item);

} // namespace qv::ui
