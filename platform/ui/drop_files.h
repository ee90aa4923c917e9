#pragma once
// Files dropped on a window, handed to its procedure as WM_DROPFILES.
class QEvent;

namespace qv::ui {

struct Window;

// Drag and drop events on a window's client: takes local files when the window accepts them.
bool handleDropEvent(Window& window, QEvent& event);

} // namespace qv::ui
