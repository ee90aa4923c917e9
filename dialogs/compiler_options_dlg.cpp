#include "dialogs/compiler_options_dlg.h"

#include "dialogs/compiler_options_ids.h"

const char* const CCompilerOptionsDlg::kIconNames[17] = {
    "Computer", "Server", "Standard", "Tools", "Telephone&modem", "Help", "Mail",   "FirstAid", "Books",
    "Keyboard", "Bus",    "Scanner",  "Video", "Comunications",   "Disk", "Camera", "Shuttle"};

BEGIN_MESSAGE_MAP(CCompilerOptionsDlg, CDialog)
ON_BN_CLICKED(IDC_COMPILER_BROWSE, OnBrowse)
ON_CBN_SELCHANGE(IDC_COMPILER_ICON_NAME, OnSelChangeIcon)
END_MESSAGE_MAP()

CCompilerOptionsDlg::CCompilerOptionsDlg(CWnd* parent) : CDialog(IDD, parent) {}

void CCompilerOptionsDlg::DoDataExchange(CDataExchange* exchange) {
    CDialog::DoDataExchange(exchange);
    DDX_Control(exchange, IDC_COMPILER_ICON, m_ctlIcon);
    DDX_CBString(exchange, IDC_COMPILER_ICON_NAME, m_strIconName);
    DDV_MaxChars(exchange, m_strIconName, 60);
    DDX_Text(exchange, IDC_COMPILER_EXE_FILE, m_strExeFile);
    DDV_MaxChars(exchange, m_strExeFile, 255);
    DDX_Check(exchange, IDC_COMPILER_NEVER_EDIT, m_bNeverEdit);
    DDX_Check(exchange, IDC_COMPILER_QUIT_ON_STOP, m_bQuitOnStop);
    DDX_Check(exchange, IDC_COMPILER_SHOW_DESCRIPTION, m_bShowDescription);
    DDX_Check(exchange, IDC_COMPILER_STOP_AT_SCHEDULE, m_bStopAtScheduleTime);
    DDX_Check(exchange, IDC_COMPILER_WAIT_SCHEDULE, m_bWaitScheduleTime);
    DDX_Text(exchange, IDC_COMPILER_DESCRIPTION, m_strDescription);
    DDV_MaxChars(exchange, m_strDescription, 511);
    DDX_Check(exchange, IDC_COMPILER_KEYSTROKES_ONLY, m_bKeystrokesOnly);
}

BOOL CCompilerOptionsDlg::OnInitDialog() {
    if (auto* names = static_cast<CComboBox*>(GetDlgItem(IDC_COMPILER_ICON_NAME))) {
        for (const char* name : kIconNames) {
            names->AddString(name);
        }
    }
    CDialog::OnInitDialog();
    CenterOverWindow(nullptr, this, FALSE);
    OnSelChangeIcon();
    return TRUE;
}

void CCompilerOptionsDlg::OnSelChangeIcon() {
    UpdateData(TRUE);
    // A name that names no icon leaves the control empty.
    m_ctlIcon.SetIcon(LoadIcon(AfxGetInstanceHandle(), m_strIconName.c_str()));
    UpdateData(FALSE);
    m_ctlIcon.Invalidate(TRUE);
}

void CCompilerOptionsDlg::OnBrowse() {
    CFileDialog chooser(TRUE, "exe", "*.exe;*.com;*.pif;*.bat",
                        OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT, "Executables|*.exe|All|*.*||", this);
    if (chooser.DoModal() == IDOK) {
        m_strExeFile = chooser.GetPathName();
        UpdateData(FALSE);
    }
}
