#include "dialogs/key_help_dlg.h"

#include "dialogs/dialog_ids.h"

#include <key_name_table.h>

const std::array<const char*, 16> CKeyHelpDlg::kExamples = {"{F1} \t\tPrompt for help",
                                                            "{CAPSLOCK} \tChange CapsLock",
                                                            "{{ \t\tInsert Braces Begin",
                                                            "}} \t\tInsert Braces End",
                                                            "^{ESC} \t\tStart Menu",
                                                            "{X 10} \t\tRepeat x 10 times",
                                                            "%F \t\tPress Alt+F",
                                                            "% \t\tPress Alt",
                                                            "^ \t\tPress Ctrl",
                                                            "+ \t\tPress Shift",
                                                            "~ \t\tPress Enter",
                                                            "{ENTER} \tPress Enter key",
                                                            "{PRTSC} \tPress Prtsc key",
                                                            "{Left X} \t\tGo left X times",
                                                            "{Right X} \tGo right X times",
                                                            "{!} \t\tRandomic sequence 8 chars"};

BEGIN_MESSAGE_MAP(CKeyHelpDlg, CDialog)
ON_LBN_DBLCLK(IDC_KEY_HELP_EXAMPLES, OnPickExample)
ON_LBN_DBLCLK(IDC_KEY_HELP_NAMES, OnPickKeyName)
END_MESSAGE_MAP()

CKeyHelpDlg::CKeyHelpDlg(CWnd* parent) : CDialog(IDD_KEY_HELP, parent) {}

void CKeyHelpDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_KEY_HELP_EXAMPLES, m_ctlExamples);
    DDX_Control(exchange, IDC_KEY_HELP_NAMES, m_ctlKeyNames);
    DDX_LBString(exchange, IDC_KEY_HELP_NAMES, m_strKeyName);
    DDX_LBString(exchange, IDC_KEY_HELP_EXAMPLES, m_strExample);
}

BOOL CKeyHelpDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    CenterOverWindow(nullptr, this, FALSE);
    for (const char* example : kExamples) {
        m_ctlExamples.AddString(example);
    }
    for (const qv::keys::KeyName& key : qv::keys::kKeyNames) {
        m_ctlKeyNames.AddString(key.name);
    }
    return TRUE;
}

// The notation is what stands before the first blank that a TAB follows, if that blank is not the
// entry's first character.
void CKeyHelpDlg::OnPickExample() {
    UpdateData(TRUE);
    const std::size_t blank = m_strExample.find(" \t", 1);
    m_strResult = blank != std::string::npos ? m_strExample.substr(0, blank) : "";
    EndDialog(IDOK);
}

void CKeyHelpDlg::OnPickKeyName() {
    UpdateData(TRUE);
    m_strResult = "{" + m_strKeyName + "}";
    EndDialog(IDOK);
}
