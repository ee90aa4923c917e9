#pragma once
// The shell's globals, one each for the life of the process.
#include <macro_fields.h>
#include <macro_options.h>
#include <qvplatform/types.h>

#include <cstdint>
#include <string>

// The options of the current macro, the header of its file; the engine reads and fills it in place.
extern MacroOptions g_options;
// The compiler's player template and the help file, beside the program (program_folder.h).
extern std::string g_templatePath;
extern std::string g_helpPath;
// A compiled program: where its macro starts in its own executable, and that executable's full path.
extern int32_t g_compiledOffset;
extern std::string g_compiledFile;
// The one picture viewer: null until the first picture event, then kept until the main window closes.
class CImageWnd;
extern CImageWnd* g_pImageWnd;
// Caption flash toggle, alternating on every tick of the flash timer.
extern int16_t g_bFlashInvert;

// The display's size in pixels (HORZRES, VERTRES) through a device context of the main window.
struct DisplaySize {
    int width;
    int height;
};
DisplaySize GetDisplaySize(HWND mainWindow);

// The defaults of a new macro, with the screen size of the display the main window is on. The event
// list is not touched.
void ResetOptions(HWND mainWindow);
