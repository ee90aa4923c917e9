#pragma once
// The ten passes of one wizard run, made with their defaults when the run starts and destroyed when it
// ends, and the steps of the run.
#include "dialogs/wizard_macro_passes.h"
#include "dialogs/wizard_setup_passes.h"

// The pass shown next, or how the run ends: with the end of run, or by handing over to a recording
// that, when it ends, starts a new run at the Save pass.
enum class WizardStep {
    Welcome,
    Message,
    Execute,
    Wait,
    Events,
    Speed,
    Keystrokes,
    Record,
    Save,
    End,
    EndOfRun,
    HandOver
};

struct WizardPasses {
    explicit WizardPasses(CWnd* parent)
        : welcome(parent), message(parent), execute(parent), wait(parent), events(parent), speed(parent),
          keystrokes(parent), record(parent), save(parent), end(parent) {}

    CWizardWelcomeDlg welcome;
    CWizardMessageDlg message;
    CWizardExecuteDlg execute;
    CWizardWaitDlg wait;
    CWizardEventsDlg events;
    CWizardSpeedDlg speed;
    CWizardKeystrokesDlg keystrokes;
    CWizardRecordDlg record;
    CWizardSaveDlg save;
    CWizardEndDlg end;
};
