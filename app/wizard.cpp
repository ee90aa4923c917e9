// The macro wizard: its passes in the order of the pass graph, and what each writes into the macro's
// options and the main window when it is left with Next.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_dlg.h"
#include "dialogs/wizard_ids.h"
#include "dialogs/wizard_passes.h"

#include <macro_fields.h>
#include <qvhooks.h>

#include <memory>

namespace {

// Next goes on to next, Prev back to previous; End, Cancel or a pass that could not open end the run.
WizardStep Follow(int result, WizardStep next, WizardStep previous) {
    if (result == IDOK) {
        return next;
    }
    return result == WIZ_PREV ? previous : WizardStep::EndOfRun;
}

// Keyboard events alone can be typed as a keystroke script instead of recorded.
WizardStep MacroStep(const WizardPasses& passes) {
    return passes.events.KeyboardOnly() ? WizardStep::Keystrokes : WizardStep::Record;
}

void SetOption(uint16_t bit, bool on) {
    g_options.flags = on ? (g_options.flags | bit) : (g_options.flags & ~bit);
}

uint16_t ShowModeOf(const std::string& text) {
    if (text == "maximized") {
        return 3;
    }
    return text == "minimized" ? 2 : 1;
}

} // namespace

void CMainDlg::OnWizard() {
    const auto passes = std::make_unique<WizardPasses>(this);
    passes->welcome.m_bShowOnStartup = m_settings.m_bShowWizard;
    m_bWizardActive = 1;
    WizardStep step = WizardStep::Welcome;
    if (m_bWizardResume) {
        m_bWizardResume = 0;
        step = WizardStep::Save;
    }
    while (step != WizardStep::EndOfRun && step != WizardStep::HandOver) {
        step = ShowWizardPass(*passes, step);
    }
    // Handed over, the run stays active until its recording ends.
    if (step == WizardStep::EndOfRun) {
        m_bWizardActive = 0;
    }
}

void CMainDlg::RefreshFromWizard() {
    REFRESHFLAGS(&g_options);
    UpdateData(FALSE);
}

WizardStep CMainDlg::ShowWizardPass(WizardPasses& passes, WizardStep step) {
    switch (step) {
    case WizardStep::Welcome: {
        const int result = passes.welcome.DoModal();
        m_settings.m_bShowWizard = passes.welcome.m_bShowOnStartup;
        if (result != IDOK) {
            return WizardStep::EndOfRun;
        }
        RefreshFromWizard();
        return WizardStep::Message;
    }
    case WizardStep::Message: {
        const int result = passes.message.DoModal();
        if (result == IDOK) {
            SetOption(OPT_SHOW_DESCRIPTION, passes.message.AnsweredYes());
            CopyText(g_options.description, passes.message.m_strMessage.substr(0, 511));
            RefreshFromWizard();
        }
        return Follow(result, WizardStep::Execute, WizardStep::Welcome);
    }
    case WizardStep::Execute: {
        const int result = passes.execute.DoModal();
        if (result == IDOK) {
            SetOption(OPT_SHELL_EXECUTE, true);
            m_bExecuteFirst = passes.execute.AnsweredYes() ? 1 : 0;
            g_options.showMode = ShowModeOf(passes.execute.m_strShowMode);
            CopyText(g_options.executeFirst, passes.execute.m_strFile.substr(0, 511));
            m_strExecuteFirst = passes.execute.m_strFile;
            RefreshFromWizard();
        }
        return Follow(result, WizardStep::Wait, WizardStep::Message);
    }
    case WizardStep::Wait: {
        const int result = passes.wait.DoModal();
        if (result == IDOK) {
            CopyText(g_options.waitWindowCaption, passes.wait.m_strCaption.substr(0, 255));
            RefreshFromWizard();
        }
        return Follow(result, WizardStep::Events, WizardStep::Execute);
    }
    case WizardStep::Events: {
        const int result = passes.events.DoModal();
        if (result == IDOK) {
            SetOption(OPT_RECORD_KEYBOARD, passes.events.m_bKeyboardEvents);
            SetOption(OPT_RECORD_MOUSE, passes.events.m_bMouseEvents);
            SetOption(OPT_RELATIVE_TO_APP, passes.events.m_nRelativeTo == IDC_WIZARD_RELATIVE_TO_APP);
            RefreshFromWizard();
        }
        return Follow(result, WizardStep::Speed, WizardStep::Wait);
    }
    case WizardStep::Speed: {
        const int result = passes.speed.DoModal();
        if (result == IDOK) {
            SetOption(OPT_PLAY_FAST, passes.speed.m_nSpeed == IDC_WIZARD_FAST);
            SetOption(OPT_LOOP, passes.speed.m_nLoop == IDC_WIZARD_YES);
            RefreshFromWizard();
        }
        return Follow(result, MacroStep(passes), WizardStep::Events);
    }
    case WizardStep::Keystrokes: {
        const int result = passes.keystrokes.DoModal();
        if (result == IDOK) {
            CopyText(g_options.keystrokes, passes.keystrokes.m_strKeystrokes);
            RefreshFromWizard();
            RefreshSendKeystrokes();
        }
        return Follow(result, WizardStep::Save, WizardStep::Speed);
    }
    case WizardStep::Record: {
        const int result = passes.record.DoModal();
        if (result != WIZ_RECORD) {
            return Follow(result, WizardStep::Save, WizardStep::Speed);
        }
        SetOption(OPT_MIN_ON_RECORD, passes.record.m_bMinimizeRecorder);
        SetMenuCheck(ID_MIN_ON_RECORD, g_options.flags & OPT_MIN_ON_RECORD);
        REFRESHFLAGS(&g_options);
        SendMessage(WM_COMMAND, ID_RECORD, 0);
        return WizardStep::HandOver;
    }
    case WizardStep::Save: {
        const int result = passes.save.DoModal();
        if (result == WIZ_SAVE || result == WIZ_COMPILE) {
            SendMessage(WM_COMMAND, result == WIZ_SAVE ? ID_FILE_SAVE_AS : ID_COMPILE, 0);
            return WizardStep::Save;
        }
        return Follow(result, WizardStep::End, MacroStep(passes));
    }
    case WizardStep::End: {
        const int result = passes.end.DoModal();
        if (result == WIZ_TEST) {
            SendMessage(WM_COMMAND, ID_PLAY, 0);
            return WizardStep::EndOfRun;
        }
        return Follow(result, WizardStep::EndOfRun, WizardStep::Save);
    }
    default:
        return WizardStep::EndOfRun;
    }
}
