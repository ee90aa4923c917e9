// The caption flashes once a second while a recording or playback runs.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_dlg.h"

void CMainDlg::StartFlashing() {
    SetTimer(kFlashTimer, 1000, nullptr);
}

void CMainDlg::OnTimer(UINT) {
    FlashWindow(g_bFlashInvert);
    g_bFlashInvert = !g_bFlashInvert;
}

void CMainDlg::StopFlashing() {
    KillTimer(kFlashTimer);
    FlashWindow(FALSE);
}
