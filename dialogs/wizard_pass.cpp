#include "dialogs/wizard_pass.h"

#include "dialogs/pictures.h"
#include "dialogs/wizard_ids.h"

#include <utility>

BEGIN_MESSAGE_MAP(CWizardPass, CDialog)
ON_BN_CLICKED(IDC_WIZARD_PREV, OnPrev)
ON_WM_PAINT()
END_MESSAGE_MAP()

CWizardPass::CWizardPass(UINT templateId, const char* picture, CWnd* parent)
    : CDialog(templateId, parent), m_picture(picture) {}

void CWizardPass::AddRadioGroup(int first, int last, int16_t& choice) {
    m_radioGroups.push_back({first, last, &choice});
}

BOOL CWizardPass::OnInitDialog() {
    CDialog::OnInitDialog();
    for (const RadioGroup& group : m_radioGroups) {
        CheckRadioButton(group.first, group.last, *group.choice);
    }
    return TRUE;
}

void CWizardPass::TakeRadioChoices() {
    for (const RadioGroup& group : m_radioGroups) {
        *group.choice = static_cast<int16_t>(GetCheckedRadioButton(group.first, group.last));
    }
}

void CWizardPass::OnOK() {
    TakeRadioChoices();
    CDialog::OnOK();
}

void CWizardPass::OnPrev() {
    TakeRadioChoices();
    EndDialog(WIZ_PREV);
}

void CWizardPass::OnPaint() {
    CPaintDC dc(this);
    PaintPicture(dc, m_picture, 10, 10);
}

BEGIN_MESSAGE_MAP(CWizardYesNoPass, CWizardPass)
ON_BN_CLICKED(IDC_WIZARD_YES, OnAnswer)
ON_BN_CLICKED(IDC_WIZARD_NO, OnAnswer)
END_MESSAGE_MAP()

CWizardYesNoPass::CWizardYesNoPass(UINT templateId, const char* picture, std::vector<int> answerControls, CWnd* parent)
    : CWizardPass(templateId, picture, parent), m_nAnswer(IDC_WIZARD_NO), m_answerControls(std::move(answerControls)) {
    AddRadioGroup(IDC_WIZARD_YES, IDC_WIZARD_NO, m_nAnswer);
}

bool CWizardYesNoPass::AnsweredYes() const {
    return m_nAnswer == IDC_WIZARD_YES;
}

BOOL CWizardYesNoPass::OnInitDialog() {
    CWizardPass::OnInitDialog();
    OnAnswer();
    return TRUE;
}

void CWizardYesNoPass::OnAnswer() {
    const BOOL yes = IsDlgButtonChecked(IDC_WIZARD_YES);
    for (int id : m_answerControls) {
        GetDlgItem(id)->EnableWindow(yes);
    }
}
