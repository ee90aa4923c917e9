#pragma once
// Starting programs and documents.
#include <qvplatform/types.h>

// Splits the command line into arguments as a shell would (quotes, backslashes) but never runs a shell.
// Returns a value above 31 on success, otherwise 0 (out of memory), 2 (file not found), 3 (path not
// found) or 11 (not a program).
UINT WinExec(const char* commandLine, UINT show);
// Opens file with the desktop's opener (xdg-open) for the verb "open". Returns a value above 32 on
// success, otherwise a small error code (2 file not found, 31 no association).
HINSTANCE ShellExecute(HWND parent, const char* verb, const char* file, const char* parameters, const char* directory,
                       int show);

inline constexpr UINT SW_HIDE = 0;
inline constexpr UINT SW_SHOWNORMAL = 1;
inline constexpr UINT SW_SHOWMINIMIZED = 2;
inline constexpr UINT SW_SHOWMAXIMIZED = 3;
inline constexpr UINT SW_SHOWNOACTIVATE = 4;
inline constexpr UINT SW_SHOW = 5;
inline constexpr UINT SW_MINIMIZE = 6;
inline constexpr UINT SW_SHOWMINNOACTIVE = 7;
inline constexpr UINT SW_SHOWNA = 8;
inline constexpr UINT SW_RESTORE = 9;
