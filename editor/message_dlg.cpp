#include "editor/message_dlg.h"

#include "editor/message_dlg_ids.h"
#include "editor/message_text.h"

#include <fstream>
#include <utility>

CMessageDlg::CMessageDlg(CWnd* parent, CString fileName)
    : CDialog(IDD_MESSAGE, parent), m_strFileName(std::move(fileName)) {}

void CMessageDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_MESSAGE_TEXT, m_strText);
}

BOOL CMessageDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    std::ifstream file(m_strFileName, std::ios::binary);
    if (!file) {
        AfxMessageBox("Message file error!", MB_OK | MB_ICONEXCLAMATION);
        return TRUE;
    }
    CWaitCursor wait;
    char buffer[kMaxTextBytes + 1] = {};
    file.read(buffer, kMaxTextBytes);
    m_strText = MessageTextOf({buffer, std::size_t(file.gcount())});
    wait.Restore();
    UpdateData(FALSE);
    return TRUE;
}
