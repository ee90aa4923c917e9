// Play, record and stop: the commands that drive the hooks engine, and the ends it reports.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_dlg.h"
#include "app/window_wait.h"

#include <messages.h>
#include <qvhooks.h>
#include <qvplatform/exec.h>
#include <qvplatform/journal.h>
#include <qvplatform/windows.h>

#include <cstring>
#include <string>

namespace {

// How long a window manager may take to give the target the focus before it is given directly.
constexpr DWORD kFocusWaitMs = 2000;

// Why the journal can neither record nor play, on the error line of the status panel; a hook that
// could not be installed otherwise has had its reason written there by the engine.
void ShowJournalUnavailable() {
    if (const char* reason = qv::journal::current().unavailableReason()) {
        PRINTMSG(STATUS_ERROR, reason);
    }
}

} // namespace

// A Play writes "Play begin" once and "Play end" once, however many repetitions a loop makes.
void CMainDlg::OnPlay() {
    // A playing macro is never started a second time over itself.
    if (m_bPlaying) {
        return;
    }
    m_log.WriteLine("Play begin");
    m_nRepetitions = 0;
    PlayRepetition();
}

void CMainDlg::PlayRepetition() {
    if (!PrepareToPlay()) {
        return;
    }
    ++m_nRepetitions;
    m_bPlaying = true;
    INSTALLFILTER(HOOK_PLAYBACK, 1);
    if (!qv::journal::playbackHookInstalled()) {
        // Nothing can play here (no display): say why and leave the playing state at once; the
        // program stays open to show the reason even when the macro would quit at its end.
        ShowJournalUnavailable();
        EndPlayback(false, false);
    }
}

BOOL CMainDlg::PrepareToPlay() {
    if ((g_options.flags & OPT_MIN_ON_RECORD) && !(g_options.flags & OPT_MIN_ON_PLAY)) {
        if (AfxMessageBox("Is better to minimize the player wen you record in minimized mode\nMinimize now?",
                          MB_YESNO) == IDYES) {
            OnMinimizeOnPlay();
        }
    }
    if (g_options.flags & OPT_MIN_ON_PLAY) {
        ShowWindow(SW_SHOWMINIMIZED);
    }
    StartFlashing();
    UpdateData(TRUE);
    if (m_bExecuteFirst && !StartApplication()) {
        StopFlashing();
        ShowWindow(SW_RESTORE);
        return 0;
    }
    EnableNoMacroState();
    return 1;
}

void CMainDlg::TellStartFailure(const char* text) {
    // A message box goes with its minimised window: the window comes back first, so the user sees it.
    if (IsIconic()) {
        ShowWindow(SW_RESTORE);
    }
    AfxMessageBox(text, MB_OK);
}

BOOL CMainDlg::StartApplication() {
    const std::string commandLine = FieldText(g_options.executeFirst).substr(0, 255);
    const std::string caption = FieldText(g_options.waitWindowCaption).substr(0, 511);
    if (commandLine.empty() && caption.empty()) {
        PRINTMSG(STATUS_ERROR, "Not execute any application");
        m_log.WriteLine("Not execute any application");
        return 1;
    }
    const auto focusOn = [&](HWND window) {
        SetForegroundWindow(window);
        PRINTMSG(STATUS_ACTIVITY, "Focus on window:");
        PRINTMSG(STATUS_PROGRESS, caption.c_str());
        m_log.WriteLine("Focus on window:");
        m_log.WriteLine(caption);
        // The first event goes out only once the window holds the focus: asking the window manager
        // does not move it at once.
        WaitForWindowFocus(window, kFocusWaitMs);
        return 1;
    };
    if (!caption.empty()) {
        if (HWND window = FindWindow(nullptr, caption.c_str())) {
            return focusOn(window);
        }
        PRINTMSG(STATUS_PROGRESS, caption.c_str());
        m_log.WriteLine("Warning: Can't find Window");
    }
    if (commandLine.empty()) {
        PRINTMSG(STATUS_ERROR, "Error can't find application or window caption");
        PRINTMSG(STATUS_PROGRESS, caption.c_str());
        TellStartFailure("Error:\nCan't find application or window caption");
        m_log.WriteLine("Error can't find application or window caption");
        m_log.WriteLine(caption);
        return 0;
    }
    PRINTMSG(STATUS_ACTIVITY, "Execute:");
    PRINTMSG(STATUS_PROGRESS, commandLine.c_str());
    const bool shell = g_options.flags & OPT_SHELL_EXECUTE;
    const uintptr_t result = shell ? reinterpret_cast<uintptr_t>(ShellExecute(nullptr, "open", commandLine.c_str(),
                                                                              nullptr, nullptr, g_options.showMode))
                                   : WinExec(commandLine.c_str(), g_options.showMode);
    if (result <= 32) {
        const char* failure = shell ? "Error executing file" : "Error executing application";
        PRINTMSG(STATUS_PROGRESS, commandLine.c_str());
        PRINTMSG(STATUS_ERROR, failure);
        TellStartFailure((std::string("Error:\n") + failure).c_str());
        m_log.WriteLine(std::string(failure) + ":");
        m_log.WriteLine(commandLine);
        return 0;
    }
    if (caption.empty()) {
        return 1;
    }
    PRINTMSG(STATUS_ACTIVITY, "Waiting for window, F12 to stop wait");
    PRINTMSG(STATUS_PROGRESS, caption.c_str());
    m_log.WriteLine("Waiting for window:");
    m_log.WriteLine(caption);
    const WindowWait wait = WaitForWindowOrF12([&] {
        HWND found = FindWindow(nullptr, caption.c_str());
        if (!found) {
            PRINTMSG(STATUS_ACTIVITY, "Waiting for window, F12 to stop wait");
            PRINTMSG(STATUS_PROGRESS, caption.c_str());
        }
        return found;
    });
    if (wait.window) {
        return focusOn(wait.window);
    }
    if (wait.end == WindowWaitEnd::CloseRequested) {
        // The user closes the program rather than wait: no question in the way.
        m_log.WriteLine("Wait for window Aborted!");
        PostMessage(WM_CLOSE, 0, 0);
        return 0;
    }
    PRINTMSG(STATUS_PROGRESS, "Aborted!");
    TellStartFailure("Wait for window:\nAborted!");
    m_log.WriteLine("Wait for window Aborted!");
    return 0;
}

void CMainDlg::OnPlayEnd() {
    EndPlayback(true, true);
}

void CMainDlg::OnSafeStop() {
    m_bSendStopped = m_bSending;
    if (m_bPlaying) {
        EndPlayback(false, true);
    }
}

void CMainDlg::StopForSignal() {
    m_bSignalled = true;
    if (m_bPlaying) {
        INSTALLFILTER(HOOK_PLAYBACK, 0);
        EndPlayback(false, false);
    }
    // A keystroke send has a playback hook of its own.
    if (qv::journal::playbackHookInstalled()) {
        qv::journal::safeStop();
    }
    OnStop();
}

void CMainDlg::EndPlayback(bool repeat, bool mayQuit) {
    m_bPlaying = false;
    // A repetition that played nothing (an empty list) would start the next one at once, for ever.
    if (repeat && (g_options.flags & OPT_LOOP) && qv::journal::playbackEventsTaken() > 0) {
        // The next repetition keeps the window as it plays: minimised, flashing, macro commands off.
        // Its preparation logs only when it fails, so a long loop does not grow the log.
        m_log.Hold();
        PlayRepetition();
        m_log.Release(!m_bPlaying);
        if (m_bPlaying) {
            return;
        }
    }
    if (m_nRepetitions > 1) {
        m_log.WriteLine("Repetitions: " + std::to_string(m_nRepetitions));
    }
    m_log.WriteLine("Play end");
    StopFlashing();
    if (mayQuit && (g_options.flags & OPT_QUIT_ON_STOP)) {
        m_bQuitOnStop = true;
        SendMessage(WM_COMMAND, ID_APP_EXIT, 0);
        return;
    }
    ShowWindow(SW_RESTORE);
    EnableMacroState();
    SetFocus();
}

void CMainDlg::OnRecord() {
    m_log.WriteLine("Record begin");
    if (g_options.flags & OPT_MIN_ON_RECORD) {
        ShowWindow(SW_SHOWMINIMIZED);
    }
    StartFlashing();
    // Where nothing can be recorded the macro keeps its events.
    if (!qv::journal::current().unavailableReason()) {
        DELETEMSG();
        m_bUnsaved = true;
        EnableNoMacroState();
        EnableCommand(ID_STOP, true, true);
        INSTALLFILTER(HOOK_RECORD, 1);
    }
    if (!qv::journal::recordHookInstalled()) {
        ShowJournalUnavailable();
        OnRecordEnd();
    }
}

void CMainDlg::OnExecuteAndRecord() {
    if (StartApplication()) {
        OnRecord();
    }
}

void CMainDlg::OnStop() {
    // F12 reaches the window too when it ends a recording in the recorder; Stop is off by then.
    if (!GetDlgItem(ID_STOP)->IsWindowEnabled()) {
        return;
    }
    INSTALLFILTER(HOOK_RECORD, 0);
    OnRecordEnd();
}

void CMainDlg::OnRecordEnd() {
    m_log.WriteLine("Record end");
    StopFlashing();
    ShowWindow(SW_RESTORE);
    SetFocus();
    EnableMacroState();
    // A recording the wizard started brings the wizard back at its Save pass.
    if (m_bWizardActive) {
        m_bWizardResume = 1;
        OnWizard();
    }
}
