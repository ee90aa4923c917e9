// The User menu: one item for each of the five user-macro slots that names a file, the dialog that
// defines the slots, and the command that runs one.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_dlg.h"
#include "dialogs/user_menu_dlg.h"

#include <macro_options.h>
#include <qvhooks.h>

#include <algorithm>
#include <fstream>
#include <iterator>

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

namespace {

// The file opens and begins as a macro file does: only then is the current macro given up for it.
bool beginsAsMacroFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    char magic[sizeof kMacroMagic] = {};
    return file.read(magic, sizeof magic) && std::equal(std::begin(magic), std::end(magic), std::begin(kMacroMagic));
}

} // namespace

// A user macro replaces the current macro, as Open does: the list is emptied before the file's events
// are loaded, so a recording made just before does not play in front of it. A file that is missing or
// no macro file at all leaves the current events alone.
void CMainDlg::OnUserMacro(UINT command) {
    // The menu stays open while a macro plays; loading over a running playback would pull its list away.
    if (m_bPlaying || m_bSending) {
        return;
    }
    const auto k = static_cast<std::size_t>(command - ID_USER_MACRO_1 + 1);
    const std::string& file = m_settings.m_strUserFile[k];
    g_options.startOffset = 0;
    CopyText(g_options.macroPath, file);
    bool loaded = beginsAsMacroFile(file);
    if (loaded) {
        DELETEMSG();
        loaded = LOADRECORDEDMSGS(&g_options, 1) != 0;
    }
    if (!loaded) {
        AfxMessageBox("Error:\nLoading file", MB_OK);
        UpdateData(FALSE);
        return;
    }
    m_bUnsaved = false;
    EnableMacroState();
    SetMacroTitle();
    RefreshExecuteFirst();
    RefreshSendKeystrokes();
    UpdateData(FALSE);
    OnPlay();
}
