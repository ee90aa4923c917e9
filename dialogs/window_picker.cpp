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

void SelectWindowCaption(CDialog& dialog, std::string& caption) {
    CWnd* owner = dialog.GetParent();
    if (owner) {
        owner->ShowWindow(SW_SHOWMINIMIZED);
    }
    const HWND picked = PickWindow(owner ? owner->m_hWnd : dialog.m_hWnd, AfxGetInstanceHandle());
    if (owner) {
        owner->ShowWindow(SW_RESTORE);
    }
    dialog.UpdateData(TRUE);
    caption = picked ? qv::windows::captionOf(picked).substr(0, 255) : "";
    dialog.UpdateData(FALSE);
}
