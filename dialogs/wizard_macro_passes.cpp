#include "dialogs/wizard_macro_passes.h"

#include "dialogs/key_help_dlg.h"
#include "dialogs/wizard_ids.h"

// The script has the 1023 characters of its field: a longer one is refused rather than cut, since a
// cut could end it inside a key name.
constexpr int kMaxKeystrokes = 1023;

BEGIN_MESSAGE_MAP(CWizardKeystrokesDlg, CWizardPass)
ON_BN_CLICKED(IDC_WIZARD_NOTATION_HELP, OnNotationHelp)
END_MESSAGE_MAP()

CWizardKeystrokesDlg::CWizardKeystrokesDlg(CWnd* parent) : CWizardPass(IDD_WIZARD_KEYSTROKES, "W09_", parent) {}

void CWizardKeystrokesDlg::DoDataExchange(CDataExchange* exchange) {
    CWizardPass::DoDataExchange(exchange);
    DDX_Text(exchange, IDC_WIZARD_KEYSTROKES, m_strKeystrokes);
    DDV_MaxChars(exchange, m_strKeystrokes, kMaxKeystrokes);
}

void CWizardKeystrokesDlg::OnNotationHelp() {
    CKeyHelpDlg help(this);
    if (help.DoModal() == IDOK) {
        m_strKeystrokes = help.m_strResult;
        UpdateData(FALSE);
    }
}

BEGIN_MESSAGE_MAP(CWizardRecordDlg, CWizardPass)
ON_BN_CLICKED(IDC_WIZARD_BEGIN_RECORD, OnBeginRecord)
END_MESSAGE_MAP()

CWizardRecordDlg::CWizardRecordDlg(CWnd* parent) : CWizardPass(IDD_WIZARD_RECORD, "W09_", parent) {}

void CWizardRecordDlg::DoDataExchange(CDataExchange* exchange) {
    CWizardPass::DoDataExchange(exchange);
    DDX_Check(exchange, IDC_WIZARD_MINIMIZE, m_bMinimizeRecorder);
}

void CWizardRecordDlg::OnBeginRecord() {
    m_bMinimizeRecorder = IsDlgButtonChecked(IDC_WIZARD_MINIMIZE) ? 1 : 0;
    EndDialog(WIZ_RECORD);
}

BEGIN_MESSAGE_MAP(CWizardSaveDlg, CWizardPass)
ON_BN_CLICKED(IDC_WIZARD_SAVE, OnSave)
ON_BN_CLICKED(IDC_WIZARD_COMPILE, OnCompile)
END_MESSAGE_MAP()

CWizardSaveDlg::CWizardSaveDlg(CWnd* parent) : CWizardPass(IDD_WIZARD_SAVE, "W10_", parent) {}

void CWizardSaveDlg::OnSave() {
    EndDialog(WIZ_SAVE);
}

void CWizardSaveDlg::OnCompile() {
    EndDialog(WIZ_COMPILE);
}

BEGIN_MESSAGE_MAP(CWizardEndDlg, CWizardPass)
ON_BN_CLICKED(IDC_WIZARD_TEST, OnTest)
END_MESSAGE_MAP()

CWizardEndDlg::CWizardEndDlg(CWnd* parent) : CWizardPass(IDD_WIZARD_END, "W11_", parent) {}

void CWizardEndDlg::OnTest() {
    EndDialog(WIZ_TEST);
}
