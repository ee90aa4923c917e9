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

std::string PickWindowCaption(CDialog& dialog) {
    CWnd* owner = dialog.GetParent();
    // A window manager keeps a dialog on the screen while its owner is minimised: it is hidden itself, so
    // that it covers nothing the user may want to point at.
    dialog.ShowWindow(SW_HIDE);
    if (owner) {
        owner->ShowWindow(SW_SHOWMINIMIZED);
    }
    const HWND picked = PickWindow(owner ? owner->m_hWnd : dialog.m_hWnd, AfxGetInstanceHandle());
    if (owner) {
        owner->ShowWindow(SW_RESTORE);
    }
    dialog.ShowWindow(SW_SHOW);
    return picked ? qv::windows::captionOf(picked).substr(0, 255) : "";
}
