#include "app/globals.h"

#include <qvhooks.h>
#include <qvplatform/gdi.h>

#include <cstring>

MacroOptions g_options{};
std::string g_templatePath;
std::string g_helpPath;
int32_t g_compiledOffset = 0;
std::string g_compiledFile;
CImageWnd* g_pImageWnd = nullptr;
int16_t g_bFlashInvert = 0;

void ResetOptions(HWND mainWindow) {
    std::memset(&g_options, 0, sizeof(g_options));
    g_options.flags = kDefaultMacroFlags;
    g_options.showMode = 3;
    CopyText(g_options.macroPath, "NoName.qvm");
    CopyText(g_options.exeFileName, "MyMacro.exe");
    CopyText(g_options.iconName, "Standard");
    CopyText(g_options.description, "Tipe description here!");
    CopyText(g_options.keystrokes, "");
    HDC dc = GetDC(mainWindow);
    g_options.screenWidth = GetDeviceCaps(dc, HORZRES);
    g_options.screenHeight = GetDeviceCaps(dc, VERTRES);
    ReleaseDC(mainWindow, dc);
    REFRESHFLAGS(&g_options);
}
