#include "app/recorder_app.h"

#include "app/command_ids.h"
#include "app/main_dlg.h"
#include "app/random_number.h"

BOOL CRecorderApp::InitInstance() {
    SeedRandomNumbers();
    SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    m_pMainWnd = new CMainDlg(CommandLine());
    m_pMainWnd->SetIcon(LoadIcon(IDI_PROGRAM), TRUE);
    return TRUE;
}

int CRecorderApp::ExitInstance() {
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    return CWinApp::ExitInstance();
}
