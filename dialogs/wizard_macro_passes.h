#pragma once
// The passes of the macro wizard that make the macro and keep it: a keystroke script or a recording,
// then saving and compiling, and the last pass with its test.
#include "dialogs/wizard_pass.h"

#include <cstdint>
#include <string>

class CWizardKeystrokesDlg : public CWizardPass {
public:
    explicit CWizardKeystrokesDlg(CWnd* parent);
    std::string m_strKeystrokes;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    // The notation picked in the help replaces the script; the pass stays open.
    void OnNotationHelp();

    DECLARE_MESSAGE_MAP()
};

// "Begin Record" ends the pass with WIZ_RECORD.
class CWizardRecordDlg : public CWizardPass {
public:
    explicit CWizardRecordDlg(CWnd* parent);
    int16_t m_bMinimizeRecorder = 1;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    void OnBeginRecord();

    DECLARE_MESSAGE_MAP()
};

// "Save..." and "Compile..." end the pass with WIZ_SAVE and WIZ_COMPILE.
class CWizardSaveDlg : public CWizardPass {
public:
    explicit CWizardSaveDlg(CWnd* parent);

protected:
    void OnSave();
    void OnCompile();

    DECLARE_MESSAGE_MAP()
};

// "Test the macro and exit Wizard" ends the pass with WIZ_TEST.
class CWizardEndDlg : public CWizardPass {
public:
    explicit CWizardEndDlg(CWnd* parent);

protected:
    void OnTest();

    DECLARE_MESSAGE_MAP()
};
