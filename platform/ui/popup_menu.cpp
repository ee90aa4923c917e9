// Pop-up menus tracked at a point, through the answerer.
#include "ui/menu_handles.h"

#include <qvplatform/afx_menu.h>
#include <qvplatform/afx_window.h>
#include <qvplatform/answerer.h>
#include <qvplatform/menu.h>

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    if (!qv::ui::popupOf(menu)) {
        return FALSE;
    }
    const UINT id = qv::ui::answerer().popupMenu({owner, menu, x, y, flags});
    // Only an enabled command item of this menu can be chosen.
    const UINT chosen = GetMenuState(menu, id, MF_BYCOMMAND);
    if (id == 0 || chosen == MF_INVALID || (chosen & (MF_GRAYED | MF_DISABLED))) {
        return (flags & TPM_RETURNCMD) ? 0 : TRUE;
    }
    if (flags & TPM_RETURNCMD) {
        return BOOL(id);
    }
    if (!(flags & TPM_NONOTIFY)) {
        SendMessage(owner, WM_COMMAND, MAKEWPARAM(WORD(id), 0), 0);
    }
    return TRUE;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, const RECT* unused) {
    return ::TrackPopupMenu(m_hMenu, flags, x, y, 0, owner ? owner->m_hWnd : nullptr, unused);
}
