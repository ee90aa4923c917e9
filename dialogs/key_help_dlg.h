#pragma once
// Help on the key notation (template 180): examples and the key names; a double click on either
// list picks its notation and closes the dialog with OK.
#include <qvplatform/afxwin.h>

#include <array>
#include <string>

class CKeyHelpDlg : public CDialog {
public:
    // Each example: the notation, a blank, one or two TABs and what it does.
    static const std::array<const char*, 16> kExamples;

    explicit CKeyHelpDlg(CWnd* parent = nullptr);

    CListBox m_ctlExamples;
    CListBox m_ctlKeyNames;
    std::string m_strKeyName;
    std::string m_strExample;
    // The picked notation ("" when the picked example has none).
    std::string m_strResult;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnPickExample();
    void OnPickKeyName();

    DECLARE_MESSAGE_MAP()
};
