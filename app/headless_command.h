#pragma once
// The commands run from a terminal without the main window (play, record, send, convert, info). They
// drive the same engine and journal as the window; the engine's status lines go nowhere, and every
// failure is one line on standard error, never a dialog.
#include "app/command_line_options.h"

#include <cstdint>
#include <string>

inline constexpr int kExitDone = 0;
inline constexpr int kExitError = 1;
inline constexpr int kExitUsage = 2;
inline constexpr int kExitStopped = 3; // F12

// A command started from a terminal starts while its Enter key may still be down: recording, playing and
// typing wait up to this long for the keys to be let go, so that none of them joins the first events.
inline constexpr unsigned kHeldKeysWaitMs = 2000;

// Runs the command; the event loop is in place (qvplatform/event_loop.h). Returns the exit status.
int RunHeadlessCommand(const CommandLineOptions& options);
// Runs a command that shows and draws nothing (play, send) on a poll loop of its own, without loading
// the toolkit: it starts sooner and holds less. Ends the process with the command's exit status.
[[noreturn]] void RunWithoutWindows(const CommandLineOptions& options);

// The commands, each with the engine initialised and g_options holding a new macro's defaults.
int RunPlay(const CommandLineOptions& options);
int RunRecord(const CommandLineOptions& options);
int RunSend(const std::string& script);
int RunConvert(const std::string& input, const std::string& output);
int RunInfo(const std::string& path);

// What a failed send tells (results 1-6 of SENDKEYS), with the column of the script where it failed.
std::string SendKeysFailure(int16_t result);
// "quorvex: text" on standard error; returns kExitError.
int ReportFailure(const std::string& text);
// The number of the termination signal that asked the command to end, else 0. A signal removes the
// journal hooks, so the loops that wait for them end.
int TerminationSignalNumber();
