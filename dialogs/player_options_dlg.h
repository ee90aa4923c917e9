#pragma once
// Player and recorder options (template 104): what is started before a macro plays and how, the window
// waited for, the events recorded, fast play, looping and what mouse positions are relative to.
#include <qvplatform/afxwin.h>

#include <cstdint>
#include <string>

class CPlayerOptionsDlg : public CDialog {
public:
    static constexpr UINT IDD = 104;

    explicit CPlayerOptionsDlg(CWnd* parent = nullptr);

    std::string m_strWaitWindow;
    std::string m_strShowMode = "ShowMaximized";
    std::string m_strExecuteFirst;
    int16_t m_bKeyboardEvents = 0;
    int16_t m_bMouseEvents = 0;
    int16_t m_bPlayFast = 0;
    int16_t m_bLoop = 0;
    int16_t m_bShellExecute = 0;
    int16_t m_nRelativeTo = 1054; // the id of the checked radio button

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnBrowse();
    void OnSelectWindow();
    void OnReset();
    void OnTestExecute();
    void OnTestWindow();

    DECLARE_MESSAGE_MAP()
};
