#include "dialogs/window_picker.h"

#include <qvplatform/user.h>
#include <qvplatform/windows.h>

HWND PickWindow(HWND, HINSTANCE instance) {
    // The grab takes the pointer of the whole display, so no window of the program needs to capture it.
    const HCURSOR hand = LoadCursor(instance, "HANDCUR");
    const HCURSOR previous = SetCursor(hand);
    const std::optional<POINT> point = qv::windows::pickPoint(PointerShapeOf(hand));
    SetCursor(previous);
    return point ? WindowFromPoint(*point) : nullptr;
}
