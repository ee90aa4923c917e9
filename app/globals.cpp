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

DisplaySize GetDisplaySize(HWND mainWindow) {
    HDC dc = GetDC(mainWindow);
    const DisplaySize size{GetDeviceCaps(dc, HORZRES), GetDeviceCaps(dc, VERTRES)};
    ReleaseDC(mainWindow, dc);
    return size;
}

void ResetOptions(HWND mainWindow) {
    std::memset(&g_options, 0, sizeof(g_options));
    g_options.flags = kDefaultMacroFlags;
    g_options.showMode = 3;
    CopyText(g_options.macroPath, "NoName.qvm");
    CopyText(g_options.exeFileName, "MyMacro.exe");
    CopyText(g_options.iconName, "Standard");
    CopyText(g_options.description, "Tipe description here!");
    CopyText(g_options.keystrokes, "");
    const DisplaySize display = GetDisplaySize(mainWindow);
    g_options.screenWidth = display.width;
    g_options.screenHeight = display.height;
    REFRESHFLAGS(&g_options);
}
