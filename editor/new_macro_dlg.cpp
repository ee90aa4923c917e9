#include "editor/new_macro_dlg.h"

#include "editor/editor_ids.h"

CNewMacroDlg::CNewMacroDlg(CWnd* parent) : CDialog(IDD_NEW_MACRO, parent) {}

void CNewMacroDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_MACRO_TYPE, m_listType);
    DDX_LBString(exchange, IDC_MACRO_TYPE, m_strType);
}

BOOL CNewMacroDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_listType.AddString(kNormalRecording);
    m_listType.AddString(kKeystrokesScript);
    m_listType.SetCurSel(0);
    return TRUE;
}
