#pragma once
// The passes of the macro wizard that set up how the macro plays: the welcome, a message before
// playback, a program started first, a window waited for, the events recorded, speed and looping.
#include "dialogs/wizard_pass.h"

#include <cstdint>
#include <string>

class CWizardWelcomeDlg : public CWizardPass {
public:
    explicit CWizardWelcomeDlg(CWnd* parent);
    int16_t m_bShowOnStartup = 0;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};

class CWizardMessageDlg : public CWizardYesNoPass {
public:
    explicit CWizardMessageDlg(CWnd* parent);
    std::string m_strMessage = "Type the text here!";

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};

class CWizardExecuteDlg : public CWizardYesNoPass {
public:
    explicit CWizardExecuteDlg(CWnd* parent);
    std::string m_strFile;
    std::string m_strShowMode = "maximized";

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnBrowse();

    DECLARE_MESSAGE_MAP()
};

class CWizardWaitDlg : public CWizardYesNoPass {
public:
    explicit CWizardWaitDlg(CWnd* parent);
    std::string m_strCaption;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    void OnSelectWindow();

    DECLARE_MESSAGE_MAP()
};

class CWizardEventsDlg : public CWizardPass {
public:
    explicit CWizardEventsDlg(CWnd* parent);
    int16_t m_bKeyboardEvents = 1;
    int16_t m_bMouseEvents = 1;
    int16_t m_nRelativeTo; // the id of the checked radio button
    // Keyboard events without mouse events: a keystroke script can stand for the recording.
    bool KeyboardOnly() const { return m_bKeyboardEvents && !m_bMouseEvents; }

protected:
    void DoDataExchange(CDataExchange* exchange) override;
};

class CWizardSpeedDlg : public CWizardPass {
public:
    explicit CWizardSpeedDlg(CWnd* parent);
    int16_t m_nSpeed; // the ids of the checked radio buttons
    int16_t m_nLoop;
};
