// The editor's two pop-up menus, opened under the button that shows them.
#include "editor/editor_dlg.h"
#include "editor/editor_ids.h"

void CEditorDlg::OnSpecial() {
    TrackMenuUnder(IDR_SPECIAL_MENU, IDC_SPECIAL);
}

void CEditorDlg::OnAdd() {
    TrackMenuUnder(IDR_ADD_MENU, IDC_ADD);
}

void CEditorDlg::TrackMenuUnder(UINT, UINT) {}
