#pragma once
// Compiler options (template 105): the compiled program's file name, the macro's description and
// whether the program sends the keystroke script. The icon choice and four option bits ride along on
// hidden controls, so they pass through the dialog unchanged.
#include <qvplatform/afxwin.h>

#include <cstdint>
#include <string>

class CCompilerOptionsDlg : public CDialog {
public:
    static constexpr UINT IDD = 105;
    // The icon names the hidden combo box offers, as given (the box sorts them).
    static const char* const kIconNames[17];

    explicit CCompilerOptionsDlg(CWnd* parent = nullptr);

    CStatic m_ctlIcon;
    std::string m_strIconName;
    std::string m_strExeFile;
    int16_t m_bNeverEdit = 0;
    int16_t m_bQuitOnStop = 0;
    int16_t m_bShowDescription = 0;
    int16_t m_bStopAtScheduleTime = 0;
    int16_t m_bWaitScheduleTime = 0;
    std::string m_strDescription;
    int16_t m_bKeystrokesOnly = 0;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnBrowse();
    void OnSelChangeIcon();

    DECLARE_MESSAGE_MAP()
};
