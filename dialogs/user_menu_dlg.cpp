#include "dialogs/user_menu_dlg.h"

#include "dialogs/dialog_ids.h"

#include <algorithm>

namespace {

struct Row {
    int desc;
    int file;
    UINT browse;
};

constexpr std::array<Row, 6> kRows = {{{0, 0, 0},
                                       {IDC_USER_DESC_1, IDC_USER_FILE_1, IDC_USER_BROWSE_1},
                                       {IDC_USER_DESC_2, IDC_USER_FILE_2, IDC_USER_BROWSE_2},
                                       {IDC_USER_DESC_3, IDC_USER_FILE_3, IDC_USER_BROWSE_3},
                                       {IDC_USER_DESC_4, IDC_USER_FILE_4, IDC_USER_BROWSE_4},
                                       {IDC_USER_DESC_5, IDC_USER_FILE_5, IDC_USER_BROWSE_5}}};

} // namespace

BEGIN_MESSAGE_MAP(CUserMenuDlg, CDialog)
ON_COMMAND_RANGE(IDC_USER_BROWSE_1, IDC_USER_BROWSE_5, OnBrowse)
ON_BN_CLICKED(IDC_USER_RESET, OnReset)
END_MESSAGE_MAP()

CUserMenuDlg::CUserMenuDlg(CWnd* parent) : CDialog(IDD_USER_MENU, parent) {}

void CUserMenuDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    for (int n = 1; n <= 5; ++n) {
        DDX_Text(exchange, kRows[n].file, m_strFile[n]);
    }
    for (int n = 1; n <= 5; ++n) {
        DDX_Text(exchange, kRows[n].desc, m_strDesc[n]);
    }
}

BOOL CUserMenuDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterOverWindow(nullptr, this, FALSE);
    return TRUE;
}

// The chosen file names its row's macro, and its title with the row's mnemonic becomes the menu text.
// Either way the controls show the members again: what was typed since the last exchange gives way.
void CUserMenuDlg::OnBrowse(UINT button) {
    const auto found =
        std::find_if(kRows.begin() + 1, kRows.end(), [button](const Row& row) { return row.browse == button; });
    if (found == kRows.end()) {
        return;
    }
    const auto row = static_cast<std::size_t>(found - kRows.begin());
    CFileDialog chooser(TRUE, "qvm", "*.qvm", OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT,
                        "Ostrel macros|*.qvm|All|*.*||", this);
    if (chooser.DoModal() == IDOK) {
        m_strFile[row] = chooser.GetPathName();
        m_strDesc[row] = "&" + std::to_string(row) + " " + chooser.GetFileTitle();
    }
    UpdateData(FALSE);
}

void CUserMenuDlg::OnReset() {
    for (int n = 1; n <= 5; ++n) {
        m_strFile[n].clear();
        m_strDesc[n] = "&" + std::to_string(n) + " Macro";
    }
    UpdateData(FALSE);
}
