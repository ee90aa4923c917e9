#pragma once
// Device contexts: a window's (GetDC, BeginPaint) or a memory one (CreateCompatibleDC) holding a bitmap.
#include "ui/window.h"

#include <qvplatform/gdi.h>

#include <QImage>
#include <QRect>

#include <string_view>

namespace qv::ui {

class Font;

struct Bitmap {
    QImage image;
};

struct DeviceContext {
    HWND window = nullptr;
    bool drawing = false; // the window has a client area and this context draws on its surface
    Font* font = nullptr;
    Bitmap* bitmap = nullptr; // of a memory context
    bool memory = false;
    COLORREF background = RGB(255, 255, 255);
    COLORREF text = RGB(0, 0, 0);
    int backgroundMode = OPAQUE;
    QRect drawn;
    bool inUse = false;
};

// A context from the pool with its defaults: the status panel takes and releases one per event.
DeviceContext& takeContext();
void releaseContext(DeviceContext& context);
// nullptr for a handle that is not a context in use.
DeviceContext* contextOf(HDC dc);
// The window a context draws on, nullptr when it draws nowhere (or the window is gone).
Window* targetOf(const DeviceContext& context);
// Whether a context is using the object (fonts and bitmaps in use are not deleted).
bool objectInUse(const void* object);

// TAB positions of a line (TabbedTextOut's arguments).
struct TabStops {
    int count = 0;
    const int* stops = nullptr;
    int origin = 0;
};
// Lays text out on one line from x as TabbedTextOut does and, when draw is true and the context has a
// surface, draws it at (x, y). Returns the extent (height << 16 | width).
LONG tabbedText(DeviceContext& context, int x, int y, std::string_view text, const TabStops& tabs, bool draw);

// Bitmap objects.
Bitmap* bitmapOf(HGDIOBJ object);
bool deleteBitmap(HGDIOBJ object);

} // namespace qv::ui
