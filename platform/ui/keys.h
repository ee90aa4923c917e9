#pragma once
// Keys of Qt key events as virtual keys, and the modifier state GetKeyState reports.
#include <Qt>

namespace qv::ui {

// The virtual-key code of a Qt key, 0 when it has none.
int virtualKeyOf(int qtKey);
// The modifiers of the key message being handled (GetKeyState reads them).
void setMessageModifiers(Qt::KeyboardModifiers modifiers);

} // namespace qv::ui
