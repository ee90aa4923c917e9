#pragma once
// The script of a keystrokes-only macro (template 169): a multi-line edit of up to 1000 characters,
// with the notation help one button away.
#include <qvplatform/afxwin.h>

#include <string>

class CSendKeysDlg : public CDialog {
public:
    explicit CSendKeysDlg(CWnd* parent = nullptr);

    std::string m_strKeys;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnNotationHelp();

    DECLARE_MESSAGE_MAP()
};
