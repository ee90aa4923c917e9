#include "editor/edit_event_dlg.h"

#include "editor/editor_ids.h"

CEditEventDlg::CEditEventDlg(CWnd* parent) : CDialog(IDD_EDIT_EVENT, parent) {}

void CEditEventDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    // Read back in this order: the first field that holds no fitting number keeps the focus.
    DDX_Text(exchange, IDC_EVENT_MESSAGE, m_nMessage);
    DDX_Text(exchange, IDC_EVENT_PARAMH, m_nParamH);
    DDX_Text(exchange, IDC_EVENT_PARAML, m_nParamL);
    DDX_Text(exchange, IDC_EVENT_TIME, m_dwTime);
    DDX_Text(exchange, IDC_EVENT_HELP, m_strHelp);
    DDX_Text(exchange, IDC_TIME_LABEL, m_strTimeLabel);
}
