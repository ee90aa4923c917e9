#pragma once
// The log file (template 107): its first 9999 bytes, read-only, and Reset, which deletes the file.
#include <qvplatform/afxwin.h>

#include <string>

class CLogViewDlg : public CDialog {
public:
    explicit CLogViewDlg(std::string logFile, CWnd* parent = nullptr);

    std::string m_strLogFile;

protected:
    BOOL OnInitDialog() override;
    void OnReset();

    DECLARE_MESSAGE_MAP()
};
