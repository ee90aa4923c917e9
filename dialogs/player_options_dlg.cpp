#include "dialogs/player_options_dlg.h"

#include "dialogs/player_options_ids.h"
#include "dialogs/program_browse.h"
#include "dialogs/window_picker.h"

#include <qvplatform/exec.h>

namespace {

constexpr const char* kShowModes[] = {"ShowMaximized", "ShowNormal", "ShowMinimized"};

UINT ShowCommandOf(const std::string& mode) {
    if (mode == "ShowMaximized") {
        return SW_SHOWMAXIMIZED;
    }
    return mode == "ShowMinimized" ? SW_SHOWMINIMIZED : SW_SHOWNORMAL;
}

} // namespace

BEGIN_MESSAGE_MAP(CPlayerOptionsDlg, CDialog)
ON_BN_CLICKED(IDC_PLAYER_BROWSE, OnBrowse)
ON_BN_CLICKED(IDC_PLAYER_SELECT_WINDOW, OnSelectWindow)
ON_BN_CLICKED(IDC_PLAYER_RESET, OnReset)
ON_BN_CLICKED(IDC_PLAYER_TEST_EXECUTE, OnTestExecute)
ON_BN_CLICKED(IDC_PLAYER_TEST_WINDOW, OnTestWindow)
END_MESSAGE_MAP()

CPlayerOptionsDlg::CPlayerOptionsDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CPlayerOptionsDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_PLAYER_WAIT_WINDOW, m_strWaitWindow);
    DDV_MaxChars(exchange, m_strWaitWindow, 255);
    DDX_CBString(exchange, IDC_PLAYER_SHOW_MODE, m_strShowMode);
    DDV_MaxChars(exchange, m_strShowMode, 60);
    DDX_Text(exchange, IDC_PLAYER_EXECUTE_FIRST, m_strExecuteFirst);
    DDV_MaxChars(exchange, m_strExecuteFirst, 256);
    DDX_Check(exchange, IDC_PLAYER_KEYBOARD_EVENTS, m_bKeyboardEvents);
    DDX_Check(exchange, IDC_PLAYER_MOUSE_EVENTS, m_bMouseEvents);
    DDX_Check(exchange, IDC_PLAYER_PLAY_FAST, m_bPlayFast);
    DDX_Check(exchange, IDC_PLAYER_LOOP, m_bLoop);
    DDX_Check(exchange, IDC_PLAYER_SHELL_EXECUTE, m_bShellExecute);
}

BOOL CPlayerOptionsDlg::OnInitDialog() {
    if (auto* modes = static_cast<CComboBox*>(GetDlgItem(IDC_PLAYER_SHOW_MODE))) {
        for (const char* mode : kShowModes) {
            modes->AddString(mode);
        }
    }
    CDialog::OnInitDialog();
    CenterOverWindow(nullptr, this, FALSE);
    CheckRadioButton(IDC_PLAYER_RELATIVE_TO_APP, IDC_PLAYER_RELATIVE_TO_DESKTOP, m_nRelativeTo);
    return TRUE;
}

void CPlayerOptionsDlg::OnOK() {
    m_nRelativeTo =
        static_cast<int16_t>(GetCheckedRadioButton(IDC_PLAYER_RELATIVE_TO_APP, IDC_PLAYER_RELATIVE_TO_DESKTOP));
    CDialog::OnOK();
}

void CPlayerOptionsDlg::OnBrowse() {
    BrowseForProgram(*this, m_strExecuteFirst);
}

void CPlayerOptionsDlg::OnSelectWindow() {
    const std::string caption = PickWindowCaption(*this);
    UpdateData(TRUE);
    m_strWaitWindow = caption;
    UpdateData(FALSE);
}

void CPlayerOptionsDlg::OnReset() {
    m_strWaitWindow.clear();
    m_strShowMode = "ShowMaximized";
    m_strExecuteFirst.clear();
    m_bKeyboardEvents = 1;
    m_bMouseEvents = 1;
    m_bPlayFast = 0;
    m_bLoop = 0;
    m_bShellExecute = 0;
    m_nRelativeTo = IDC_PLAYER_RELATIVE_TO_DESKTOP;
    UpdateData(FALSE);
    CheckRadioButton(IDC_PLAYER_RELATIVE_TO_APP, IDC_PLAYER_RELATIVE_TO_DESKTOP, IDC_PLAYER_RELATIVE_TO_DESKTOP);
}

void CPlayerOptionsDlg::OnTestExecute() {
    UpdateData(TRUE);
    const UINT show = ShowCommandOf(m_strShowMode);
    if (IsDlgButtonChecked(IDC_PLAYER_SHELL_EXECUTE)) {
        const HINSTANCE result = ShellExecute(m_hWnd, "open", m_strExecuteFirst.c_str(), nullptr, nullptr, show);
        if (reinterpret_cast<uintptr_t>(result) <= 32) {
            AfxMessageBox("Error executing file!", MB_OK);
        }
    } else if (WinExec(m_strExecuteFirst.c_str(), show) <= 32) {
        AfxMessageBox("Error executing application!", MB_OK);
    }
    UpdateData(FALSE);
}

void CPlayerOptionsDlg::OnTestWindow() {
    // The caption as last exchanged, not what has been typed since.
    if (FindWindow(nullptr, m_strWaitWindow.c_str())) {
        AfxMessageBox(("OK! Window found:\n" + m_strWaitWindow).c_str(), MB_OK);
    } else {
        AfxMessageBox(("Can't find Window:\n" + m_strWaitWindow).c_str(), MB_OK);
    }
}
