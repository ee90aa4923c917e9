#include "dialogs/log_view_dlg.h"

#include "dialogs/dialog_ids.h"

#include <cstdio>
#include <filesystem>
#include <utility>

namespace {

constexpr const char* kNoData = "No data!";
constexpr std::size_t kMaxShown = 9999;

} // namespace

BEGIN_MESSAGE_MAP(CLogViewDlg, CDialog)
ON_BN_CLICKED(IDC_LOG_RESET, OnReset)
END_MESSAGE_MAP()

CLogViewDlg::CLogViewDlg(std::string logFile, CWnd* parent)
    : CDialog(IDD_LOG_VIEW, parent), m_strLogFile(std::move(logFile)) {}

// However long the log is, only its beginning is read, so a huge log opens at once.
BOOL CLogViewDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterOverWindow(nullptr, this, FALSE);
    SetDlgItemText(IDC_LOG_TEXT, kNoData);
    // Only a plain file is read: a pipe or a device named as the log would never end.
    std::FILE* file = std::filesystem::is_regular_file(m_strLogFile) ? std::fopen(m_strLogFile.c_str(), "rb") : nullptr;
    if (!file) {
        AfxMessageBox("Logfile error!", MB_OK);
        return TRUE;
    }
    CWaitCursor wait;
    char buffer[kMaxShown + 1] = {};
    const std::size_t read = std::fread(buffer, 1, kMaxShown, file);
    buffer[read] = '\0';
    SetDlgItemText(IDC_LOG_TEXT, buffer);
    std::fclose(file);
    return TRUE;
}

void CLogViewDlg::OnReset() {
    if (AfxMessageBox("Do you want to delete the log file?", MB_YESNO) == IDYES &&
        std::remove(m_strLogFile.c_str()) != 0) {
        AfxMessageBox(("File \"" + m_strLogFile + "\" cannot be removed").c_str(), MB_OK);
    }
    SetDlgItemText(IDC_LOG_TEXT, kNoData);
}
