// The editor's two pop-up menus, opened under the button that shows them.
#include "editor/editor_dlg.h"
#include "editor/editor_ids.h"

void CEditorDlg::OnSpecial() {
    TrackMenuUnder(IDR_SPECIAL_MENU, IDC_SPECIAL);
}

void CEditorDlg::OnAdd() {
    TrackMenuUnder(IDR_ADD_MENU, IDC_ADD);
}

void CEditorDlg::TrackMenuUnder(UINT menuId, UINT buttonId) {
    CMenu menu;
    if (!menu.LoadMenu(menuId)) {
        return;
    }
    RECT button{};
    GetDlgItem(int(buttonId))->GetWindowRect(&button);
    // The chosen command comes to the editor as a command message; the menu goes when it is closed.
    menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.left, button.bottom, this);
}
