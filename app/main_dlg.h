#pragma once
// The main window: a modeless dialog from template 100 with the menu MAINMENU. It owns the settings,
// the log and the commands that drive the hooks engine.
#include "app/log_file.h"
#include "app/settings.h"

#include <qvplatform/afxwin.h>

#include <array>
#include <cstdio>
#include <string>

class CMainDlg : public CDialog {
public:
    // Creates the window; OnInitDialog has run when this returns. macroArgument: the command line, the
    // name of a macro file to load and play at once ("" for none).
    explicit CMainDlg(std::string macroArgument);

    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* message) override;
    // Enter and Escape never end the main window: Enter presses the default button, Escape nothing.
    void OnOK() override {}
    void OnCancel() override {}

    // The two command states.
    void EnableNoMacroState();
    void EnableMacroState();
    // The caption flash while a recording or playback runs.
    void StartFlashing();
    void StopFlashing();
    // "Execute first" follows the current macro.
    void RefreshExecuteFirst();
    void RebuildUserMenu();
    // The command-line start: loads fileName from offset and plays it.
    void LoadAndRun(int32_t offset, const std::string& fileName);

    // Play, record and stop.
    void OnPlay();
    BOOL PrepareToPlay();
    BOOL StartApplication();
    void OnPlayEnd();
    void OnRecord();
    void OnExecuteAndRecord();
    void OnStop();
    void OnRecordEnd();
    // A real F12 ended the playback: it ends as if the macro had run out, without a new repetition.
    void OnSafeStop();

    // Compiling: the compiler options (1 when accepted), and the compile itself.
    int16_t RunCompilerOptions();
    void OnCompilerOptions();
    void OnCompile();

    // Keystrokes-only macros: the script's dialog, and sending it.
    void OnDefineKeystrokes();
    void OnSendKeystrokes();

    // User macros, the log view, the tip of the day and the about box.
    void OnDefineUserMacros();
    void OnUserMacro(UINT command);
    void OnViewLog();
    void OnTipOfTheDay();
    void OnAppAbout();

    const ShellSettings& Settings() const { return m_settings; }
    CLogFile& Log() { return m_log; }

protected:
    void DoDataExchange(CDataExchange* exchange) override;

    void OnClose();
    void OnAppExit();
    void OnPaint();
    void OnTimer(UINT timerId);
    void OnMinimizeOnRecord();
    void OnMinimizeOnPlay();
    void OnAlwaysOnTop();
    void OnHelpContents();
    LRESULT OnCompiledStart(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    // Ends a playback; with repeat and the loop option the next repetition starts instead, with
    // mayQuit the quit-on-stop option ends the program.
    void EndPlayback(bool repeat, bool mayQuit);
    void SetMacroTitle();
    // Scans the copy for the marker slot, writes the macro's offset size into it and the macro from
    // there on; false when the copy has no slot.
    bool PatchMarkerAndAppendMacro(std::FILE* program, long size);
    void ShowMinimizedOrRestored(bool minimized);
    void SetMenuCheck(UINT command, bool checked);
    void EnableCommand(UINT command, bool enabled, bool withButton);
    // Whether each macro command is on, to give the commands back as a send found them.
    using CommandSnapshot = std::array<bool, 8>;
    CommandSnapshot SaveCommandState();
    void RestoreCommandState(const CommandSnapshot& snapshot);

    ShellSettings m_settings;
    BOOL m_bWizardActive = 0;
    BOOL m_bWizardResume = 0;
    CLogFile m_log;
    std::string m_strExecuteFirst;
    BOOL m_bExecuteFirst = 0;
    std::string m_strMacroArgument;
    bool m_bPlaying = false;
    // A keystroke script is being sent; an F12 stop during it ends the repetitions.
    bool m_bSending = false;
    bool m_bSendStopped = false;
};
