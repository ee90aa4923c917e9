// The User menu: one item for each of the five user-macro slots that names a file.
#include "app/command_ids.h"
#include "app/main_dlg.h"

void CMainDlg::RebuildUserMenu() {
    CMenu* userMenu = GetMenu()->GetSubMenu(3);
    for (UINT slot = 0; slot < 5; ++slot) {
        userMenu->DeleteMenu(ID_USER_MACRO_1 + slot, MF_BYCOMMAND);
    }
    for (int k = 1; k <= 5; ++k) {
        if (!m_settings.m_strUserFile[k].empty()) {
            userMenu->AppendMenu(MF_STRING, ID_USER_MACRO_1 + k - 1, m_settings.m_strUserDesc[k].c_str());
        }
    }
}
