#pragma once
// Windows by handle and drawing into them. A device context of GetDC draws onto the window's
// persistent surface: what is drawn stays visible until the window is next painted.
#include <qvplatform/types.h>

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL IsWindow(HWND window);
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase);
void UpdateWindow(HWND window);
BOOL GetClientRect(HWND window, RECT* rect);

HDC GetDC(HWND window);
int ReleaseDC(HWND window, HDC dc);

struct TEXTMETRIC {
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
};

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                 BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality, BYTE pitchAndFamily,
                 const char* faceName);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);
COLORREF SetBkColor(HDC dc, COLORREF colour);
COLORREF SetTextColor(HDC dc, COLORREF colour);
// Draws opaquely in the background colour; TABs advance to the tab stops (none given: every eight
// average character widths from tabOrigin). Returns the extent (height << 16 | width).
LONG TabbedTextOut(HDC dc, int x, int y, const char* text, int count, int tabCount, const int* tabStops, int tabOrigin);
int GetDeviceCaps(HDC dc, int index);
BOOL MessageBeep(UINT type);

inline constexpr int HORZRES = 8;
inline constexpr int VERTRES = 10;
inline constexpr int BITSPIXEL = 12;
inline constexpr int LOGPIXELSY = 90;

inline constexpr BYTE DEFAULT_CHARSET = 1;
inline constexpr BYTE OUT_STRING_PRECIS = 2;
inline constexpr BYTE CLIP_CHARACTER_PRECIS = 1;
inline constexpr BYTE DEFAULT_QUALITY = 0;
