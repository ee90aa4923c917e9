// The player and recorder options of the current macro, edited in their dialog.
#include "app/globals.h"
#include "app/main_dlg.h"
#include "dialogs/player_options_dlg.h"
#include "dialogs/player_options_ids.h"

#include <macro_fields.h>
#include <qvhooks.h>

namespace {

// The flag bits the dialog shows as check boxes, each with its member.
struct FlagBox {
    uint16_t bit;
    int16_t CPlayerOptionsDlg::*member;
};
constexpr FlagBox kFlagBoxes[] = {{OPT_RECORD_KEYBOARD, &CPlayerOptionsDlg::m_bKeyboardEvents},
                                  {OPT_RECORD_MOUSE, &CPlayerOptionsDlg::m_bMouseEvents},
                                  {OPT_PLAY_FAST, &CPlayerOptionsDlg::m_bPlayFast},
                                  {OPT_LOOP, &CPlayerOptionsDlg::m_bLoop},
                                  {OPT_SHELL_EXECUTE, &CPlayerOptionsDlg::m_bShellExecute}};

const char* ShowModeName(uint16_t showMode) {
    switch (showMode) {
    case 1:
        return "ShowNormal";
    case 2:
        return "ShowMinimized";
    default:
        return "ShowMaximized";
    }
}

uint16_t ShowModeOf(const std::string& name) {
    if (name == "ShowMaximized") {
        return 3;
    }
    return name == "ShowMinimized" ? 2 : 1;
}

} // namespace

void CMainDlg::OnPlayerOptions() {
    UpdateData(TRUE);
    CPlayerOptionsDlg dialog(this);
    dialog.m_strShowMode = ShowModeName(g_options.showMode);
    dialog.m_strExecuteFirst = FieldText(g_options.executeFirst);
    dialog.m_strWaitWindow = FieldText(g_options.waitWindowCaption);
    for (const FlagBox& box : kFlagBoxes) {
        dialog.*box.member = (g_options.flags & box.bit) ? 1 : 0;
    }
    dialog.m_nRelativeTo =
        (g_options.flags & OPT_RELATIVE_TO_APP) ? IDC_PLAYER_RELATIVE_TO_APP : IDC_PLAYER_RELATIVE_TO_DESKTOP;
    // Cleared whenever the dialog opens, also when it is then cancelled.
    g_options.reserved2712 = 0;
    g_options.reserved2714 = 0;
    if (dialog.DoModal() != IDOK) {
        return;
    }
    m_strExecuteFirst = dialog.m_strExecuteFirst;
    m_bExecuteFirst = m_strExecuteFirst.empty() ? 0 : 1;
    g_options.showMode = ShowModeOf(dialog.m_strShowMode);
    CopyText(g_options.executeFirst, dialog.m_strExecuteFirst.substr(0, 511));
    CopyText(g_options.waitWindowCaption, dialog.m_strWaitWindow.substr(0, 255));
    for (const FlagBox& box : kFlagBoxes) {
        g_options.flags = dialog.*box.member ? (g_options.flags | box.bit) : (g_options.flags & ~box.bit);
    }
    g_options.flags = dialog.m_nRelativeTo == IDC_PLAYER_RELATIVE_TO_APP ? (g_options.flags | OPT_RELATIVE_TO_APP)
                                                                         : (g_options.flags & ~OPT_RELATIVE_TO_APP);
    REFRESHFLAGS(&g_options);
    UpdateData(FALSE);
}
