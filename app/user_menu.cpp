// The User menu: one item for each of the five user-macro slots that names a file, the dialog that
// defines the slots, and the command that runs one.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_dlg.h"
#include "dialogs/user_menu_dlg.h"

#include <qvhooks.h>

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

void CMainDlg::OnDefineUserMacros() {
    CUserMenuDlg dialog(this);
    for (int n = 1; n <= 5; ++n) {
        dialog.m_strFile[n] = m_settings.m_strUserFile[n];
        dialog.m_strDesc[n] = m_settings.m_strUserDesc[n];
    }
    if (dialog.DoModal() != IDOK) {
        return;
    }
    for (int n = 1; n <= 5; ++n) {
        m_settings.m_strUserFile[n] = dialog.m_strFile[n];
        m_settings.m_strUserDesc[n] = dialog.m_strDesc[n];
    }
    RebuildUserMenu();
}

// A user macro replaces the current macro, as Open does: the list is emptied before the file's events
// are loaded, so a recording made just before does not play in front of it.
void CMainDlg::OnUserMacro(UINT command) {
    // The menu stays open while a macro plays; loading over a running playback would pull its list away.
    if (m_bPlaying || m_bSending) {
        return;
    }
    const auto k = static_cast<std::size_t>(command - ID_USER_MACRO_1 + 1);
    g_options.startOffset = 0;
    CopyText(g_options.macroPath, m_settings.m_strUserFile[k]);
    DELETEMSG();
    if (!LOADRECORDEDMSGS(&g_options, 1)) {
        AfxMessageBox("Error:\nLoading file", MB_OK);
        UpdateData(FALSE);
        return;
    }
    EnableMacroState();
    SetMacroTitle();
    RefreshExecuteFirst();
    UpdateData(FALSE);
    OnPlay();
}
