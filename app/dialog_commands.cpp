// The main window's small dialog commands: the log view, the tip of the day and the about box.
#include "app/main_dlg.h"
#include "app/program_folder.h"
#include "dialogs/about_dlg.h"
#include "dialogs/log_view_dlg.h"
#include "dialogs/tip_dlg.h"

void CMainDlg::OnViewLog() {
    CLogViewDlg dialog(m_settings.m_strLogFile, this);
    dialog.DoModal();
}

// The tips file comes with the program. The check box reaches the setting however the dialog ends: after
// Escape it still holds the preset.
void CMainDlg::OnTipOfTheDay() {
    CTipDlg dialog(BesideProgram(m_settings.m_strTipFile), this);
    dialog.m_bShowOnStartup = m_settings.m_bShowTip;
    dialog.DoModal();
    m_settings.m_bShowTip = dialog.m_bShowOnStartup;
}

void CMainDlg::OnAppAbout() {
    CAboutDlg dialog(this);
    dialog.DoModal();
}
