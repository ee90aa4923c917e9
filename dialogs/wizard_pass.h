#pragma once
// What every pass of the macro wizard shares: its picture at the top left, "<< Prev." and Next, and
// its radio groups. Next takes the radio choices and every control; Prev keeps the radio choices only,
// so text and check boxes changed since the pass opened are dropped. A pass opens where its template
// puts it over the main window, not centred, and keeps its members from one showing to the next.
#include <qvplatform/afxwin.h>

#include <cstdint>
#include <vector>

class CWizardPass : public CDialog {
public:
    // picture: the name of its bitmaps without the colour-depth ending ("W01_" for "W01_16", "W01_256").
    CWizardPass(UINT templateId, const char* picture, CWnd* parent);

protected:
    // A group of radio buttons from first to last; choice holds the id of the checked one.
    void AddRadioGroup(int first, int last, int16_t& choice);

    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnPrev();
    void OnPaint();

    DECLARE_MESSAGE_MAP()

private:
    struct RadioGroup {
        int first;
        int last;
        int16_t* choice;
    };
    void TakeRadioChoices();

    const char* m_picture;
    std::vector<RadioGroup> m_radioGroups;
};

// A pass that asks Yes or No first: the controls of the question answered are enabled only while
// "Yes" is checked.
class CWizardYesNoPass : public CWizardPass {
public:
    // The id of the checked answer.
    int16_t m_nAnswer;
    bool AnsweredYes() const;

protected:
    CWizardYesNoPass(UINT templateId, const char* picture, std::vector<int> answerControls, CWnd* parent);

    BOOL OnInitDialog() override;
    void OnAnswer();

    DECLARE_MESSAGE_MAP()

private:
    std::vector<int> m_answerControls;
};
