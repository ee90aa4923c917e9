#pragma once
// The window part of the program: the application object, its windows and dialogs, on Qt Widgets. It is
// a library of its own, loaded by the program only to show its window or to run a command that needs
// the toolkit's screen, so that the commands that show nothing (play, send) load no library of the toolkit.
#include "app/command_line_options.h"

// The library's file, found where the program's libraries are.
inline constexpr char kWindowLibrary[] = "libquorvex_window.so";
inline constexpr char kWindowEntry[] = "QuorvexWindowMain";

// Runs the application: the window, or command instead when it is given. Returns the exit status.
extern "C" __attribute__((visibility("default"))) int QuorvexWindowMain(int argc, char** argv,
                                                                        const CommandLineOptions* command);
using WindowEntry = int (*)(int argc, char** argv, const CommandLineOptions* command);
