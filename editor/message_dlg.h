#pragma once
// The message dialog (template 179): the start of a text file, read only, and OK. A macro's text
// event shows it and waits until it is closed.
#include <qvplatform/afxwin.h>

#include <string>

class CMessageDlg : public CDialog {
public:
    // At most this many bytes of the file are shown.
    static constexpr int kMaxTextBytes = 1023;

    CMessageDlg(CWnd* parent, CString fileName);

    BOOL OnInitDialog() override;

    CString m_strText;
    CString m_strFileName;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};
