#pragma once
// The help engine: an HTML help document shown in the program's own help window, a text browser with
// the document's contents page, its links, and Back, Forward and Contents buttons. There is one help
// window; asking again brings it to the front.
#include <qvplatform/types.h>

#include <string>

inline constexpr UINT HELP_CONTEXT = 0x0001;
inline constexpr UINT HELP_QUIT = 0x0002;
inline constexpr UINT HELP_CONTENTS = 0x0003;

// HELP_CONTENTS (or HELP_CONTEXT) shows file from its beginning; HELP_QUIT closes the help window.
// FALSE when file cannot be read (the caller says so).
BOOL WinHelp(HWND owner, const char* file, UINT command, DWORD data);

namespace qv::ui {

// The help window while it is shown (nullptr otherwise), for tests.
HWND helpWindow();
// The document the help window shows now ("" when none).
std::string helpSource();

} // namespace qv::ui
