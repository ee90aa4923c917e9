#include "dialogs/send_keys_dlg.h"

#include "dialogs/dialog_ids.h"
#include "dialogs/key_help_dlg.h"

BEGIN_MESSAGE_MAP(CSendKeysDlg, CDialog)
ON_BN_CLICKED(IDC_SEND_KEYS_HELP, OnNotationHelp)
END_MESSAGE_MAP()

CSendKeysDlg::CSendKeysDlg(CWnd* parent) : CDialog(IDD_SEND_KEYS, parent) {}

void CSendKeysDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_SEND_KEYS_TEXT, m_strKeys);
    DDV_MaxChars(exchange, m_strKeys, 1000);
}

BOOL CSendKeysDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterOverWindow(nullptr, this, FALSE);
    return TRUE;
}

// The picked notation replaces the whole script.
void CSendKeysDlg::OnNotationHelp() {
    CKeyHelpDlg help(this);
    if (help.DoModal() == IDOK) {
        m_strKeys = help.m_strResult;
        UpdateData(FALSE);
    }
}
