#include "dialogs/wizard_setup_passes.h"

#include "dialogs/program_browse.h"
#include "dialogs/window_picker.h"
#include "dialogs/wizard_ids.h"

CWizardWelcomeDlg::CWizardWelcomeDlg(CWnd* parent) : CWizardPass(IDD_WIZARD_WELCOME, "W01_", parent) {}

void CWizardWelcomeDlg::DoDataExchange(CDataExchange* exchange) {
    CWizardPass::DoDataExchange(exchange);
    DDX_Check(exchange, IDC_WIZARD_SHOW_ON_STARTUP, m_bShowOnStartup);
}

CWizardMessageDlg::CWizardMessageDlg(CWnd* parent)
    : CWizardYesNoPass(IDD_WIZARD_MESSAGE, "W03_", {IDC_WIZARD_MESSAGE_TEXT}, parent) {}

void CWizardMessageDlg::DoDataExchange(CDataExchange* exchange) {
    CWizardYesNoPass::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_WIZARD_MESSAGE_TEXT, m_strMessage);
}

BEGIN_MESSAGE_MAP(CWizardExecuteDlg, CWizardYesNoPass)
ON_BN_CLICKED(IDC_WIZARD_BROWSE, OnBrowse)
END_MESSAGE_MAP()

CWizardExecuteDlg::CWizardExecuteDlg(CWnd* parent)
    : CWizardYesNoPass(IDD_WIZARD_EXECUTE, "W04_", {IDC_WIZARD_FILE, IDC_WIZARD_BROWSE, IDC_WIZARD_SHOW_MODE}, parent) {
}

void CWizardExecuteDlg::DoDataExchange(CDataExchange* exchange) {
    CWizardYesNoPass::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_WIZARD_FILE, m_strFile);
    DDX_CBString(exchange, IDC_WIZARD_SHOW_MODE, m_strShowMode);
}

BOOL CWizardExecuteDlg::OnInitDialog() {
    // The items are there before the members are loaded, so the member's text selects its item.
    if (auto* modes = static_cast<CComboBox*>(GetDlgItem(IDC_WIZARD_SHOW_MODE))) {
        for (const char* mode : {"normal", "maximized", "minimized"}) {
            modes->AddString(mode);
        }
    }
    return CWizardYesNoPass::OnInitDialog();
}

void CWizardExecuteDlg::OnBrowse() {
    BrowseForProgram(*this, m_strFile);
}

BEGIN_MESSAGE_MAP(CWizardWaitDlg, CWizardYesNoPass)
ON_BN_CLICKED(IDC_WIZARD_SELECT, OnSelectWindow)
END_MESSAGE_MAP()

CWizardWaitDlg::CWizardWaitDlg(CWnd* parent)
    : CWizardYesNoPass(IDD_WIZARD_WAIT, "W05_", {IDC_WIZARD_CAPTION, IDC_WIZARD_SELECT}, parent) {}

void CWizardWaitDlg::DoDataExchange(CDataExchange* exchange) {
    CWizardYesNoPass::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_WIZARD_CAPTION, m_strCaption);
}

void CWizardWaitDlg::OnSelectWindow() {
    const std::string caption = PickWindowCaption(*this);
    UpdateData(TRUE);
    m_strCaption = caption;
    UpdateData(FALSE);
}

CWizardEventsDlg::CWizardEventsDlg(CWnd* parent)
    : CWizardPass(IDD_WIZARD_EVENTS, "W06_", parent), m_nRelativeTo(IDC_WIZARD_RELATIVE_TO_DESKTOP) {
    AddRadioGroup(IDC_WIZARD_RELATIVE_TO_APP, IDC_WIZARD_RELATIVE_TO_DESKTOP, m_nRelativeTo);
}

void CWizardEventsDlg::DoDataExchange(CDataExchange* exchange) {
    CWizardPass::DoDataExchange(exchange);
    DDX_Check(exchange, IDC_WIZARD_KEYBOARD, m_bKeyboardEvents);
    DDX_Check(exchange, IDC_WIZARD_MOUSE, m_bMouseEvents);
}

CWizardSpeedDlg::CWizardSpeedDlg(CWnd* parent)
    : CWizardPass(IDD_WIZARD_SPEED, "W07_", parent), m_nSpeed(IDC_WIZARD_RECORDED_SPEED), m_nLoop(IDC_WIZARD_NO) {
    AddRadioGroup(IDC_WIZARD_FAST, IDC_WIZARD_RECORDED_SPEED, m_nSpeed);
    AddRadioGroup(IDC_WIZARD_YES, IDC_WIZARD_NO, m_nLoop);
}
