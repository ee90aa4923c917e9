// The command states of the main window, its Window menu switches and the help command.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_dlg.h"

#include <qvplatform/help.h>

#include <array>
#include <filesystem>

void CMainDlg::EnableCommand(UINT command, bool enabled, bool withButton) {
    GetMenu()->EnableMenuItem(command, MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
    if (withButton) {
        GetDlgItem(command)->EnableWindow(enabled);
    }
}

void CMainDlg::SetMenuCheck(UINT command, bool checked) {
    GetMenu()->CheckMenuItem(command, MF_BYCOMMAND | (checked ? MF_CHECKED : MF_UNCHECKED));
}

void CMainDlg::EnableNoMacroState() {
    for (UINT command : {ID_RECORD, ID_COMPILE, ID_EDIT_MACRO, ID_PLAY}) {
        EnableCommand(command, false, true);
    }
    for (UINT command : {ID_EXECUTE_AND_RECORD, ID_FILE_SAVE, ID_DELETE_MACRO}) {
        EnableCommand(command, false, false);
    }
    EnableCommand(ID_STOP, false, true);
}

void CMainDlg::EnableMacroState() {
    for (UINT command : {ID_RECORD, ID_COMPILE, ID_EDIT_MACRO, ID_PLAY}) {
        EnableCommand(command, true, true);
    }
    for (UINT command : {ID_EXECUTE_AND_RECORD, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_DELETE_MACRO}) {
        EnableCommand(command, true, false);
    }
    EnableCommand(ID_STOP, false, true);
}

namespace {

constexpr std::array<UINT, 4> kCommandsWithButtons = {ID_RECORD, ID_COMPILE, ID_EDIT_MACRO, ID_PLAY};
constexpr std::array<UINT, 4> kMenuOnlyCommands = {ID_EXECUTE_AND_RECORD, ID_FILE_SAVE, ID_FILE_SAVE_AS,
                                                   ID_DELETE_MACRO};

} // namespace

CMainDlg::CommandSnapshot CMainDlg::SaveCommandState() {
    CommandSnapshot snapshot;
    std::size_t next = 0;
    for (const auto& commands : {kCommandsWithButtons, kMenuOnlyCommands}) {
        for (UINT command : commands) {
            snapshot[next++] = !(GetMenu()->GetMenuState(command, MF_BYCOMMAND) & MF_GRAYED);
        }
    }
    return snapshot;
}

void CMainDlg::RestoreCommandState(const CommandSnapshot& snapshot) {
    std::size_t next = 0;
    for (UINT command : kCommandsWithButtons) {
        EnableCommand(command, snapshot[next++], true);
    }
    for (UINT command : kMenuOnlyCommands) {
        EnableCommand(command, snapshot[next++], false);
    }
    EnableCommand(ID_STOP, false, true);
}

void CMainDlg::RefreshExecuteFirst() {
    m_strExecuteFirst = FieldText(g_options.executeFirst);
    m_bExecuteFirst = m_strExecuteFirst.empty() ? 0 : 1;
}

void CMainDlg::OnMinimizeOnRecord() {
    g_options.flags ^= OPT_MIN_ON_RECORD;
    SetMenuCheck(ID_MIN_ON_RECORD, g_options.flags & OPT_MIN_ON_RECORD);
}

void CMainDlg::OnMinimizeOnPlay() {
    g_options.flags ^= OPT_MIN_ON_PLAY;
    SetMenuCheck(ID_MIN_ON_PLAY, g_options.flags & OPT_MIN_ON_PLAY);
}

void CMainDlg::OnAlwaysOnTop() {
    g_options.flags ^= OPT_ALWAYS_ON_TOP;
    const bool onTop = g_options.flags & OPT_ALWAYS_ON_TOP;
    SetMenuCheck(ID_ALWAYS_ON_TOP, onTop);
    SetWindowPos(onTop ? &wndTopMost : &wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
}

void CMainDlg::OnHelpContents() {
    if (!std::filesystem::exists(g_helpPath)) {
        AfxMessageBox(("The help file cannot be found:\n" + g_helpPath).c_str(), MB_OK);
        return;
    }
    if (!WinHelp(m_hWnd, g_helpPath.c_str(), HELP_CONTENTS, 0)) {
        AfxMessageBox(("The help file cannot be opened:\n" + g_helpPath).c_str(), MB_OK);
    }
}
