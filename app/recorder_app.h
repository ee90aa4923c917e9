#pragma once
// The application object: seeds the random numbers, sets the dialog colours and creates the main
// window. SIGTERM, SIGINT and SIGHUP end the program as closing its window does, after a recording or
// playback under way has let go of every key and button; the exit status is then 128 + the signal's
// number, as for a process the signal ended.
#include "app/command_line_options.h"

#include <qvplatform/afxwin.h>
#include <qvplatform/termination_signals.h>

#include <memory>
#include <optional>

class CRecorderApp : public CWinApp {
public:
    BOOL InitInstance() override;
    // Closes the main window if a signal ended the message loop, then deletes the window object.
    int ExitInstance() override;
    // A command from a terminal runs instead of the window; its status becomes the program's.
    void RunCommandInstead(const CommandLineOptions& command) { m_command = command; }

private:
    std::unique_ptr<qv::core::TerminationSignals> m_signals;
    int m_signalExitCode = 0;
    std::optional<CommandLineOptions> m_command;
    int m_commandExitCode = 0;
};
