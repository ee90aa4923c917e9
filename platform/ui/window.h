#pragma once
// The window behind a handle: its widgets, procedure, persistent drawing surface and pending paint.
#include <qvplatform/gdi.h>

#include <QImage>
#include <QPainter>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <map>
#include <memory>
#include <string>

class QTimer;

namespace qv::ui {

struct Window {
    HWND handle = nullptr;
    QPointer<QWidget> frame;  // the top-level widget: caption, show state, position
    QPointer<QWidget> client; // the client area: surface, client rectangle, children
    qv::gdi::WindowProcedure procedure;
    QImage surface;                    // what was drawn; shown by every Qt paint of the client
    std::unique_ptr<QPainter> painter; // on the surface while device contexts are out
    int contexts = 0;                  // device contexts taken and not yet released
    QRegion invalid;                   // waits for the next paint (erase, then WM_PAINT)
    QRect unshown;                     // drawn on the surface but not yet shown on screen
    QTimer* showTimer = nullptr;
    std::string title; // the plain caption (a flash only changes what is displayed)
    bool flashed = false;
    std::map<uintptr_t, QTimer*> timers;
    void* menu = nullptr; // HMENU of the menu bar
};

// nullptr for an invalid handle.
Window* findWindow(HWND handle);
// The window whose client area is widget or, when ancestors is true, the nearest one above it.
Window* findWindowOf(const QWidget* widget, bool ancestors = false);
// Registers client (with frame as its top-level widget) under a new handle, or returns the existing one.
Window& registerWindow(QWidget* client, QWidget* frame);
// The surface of the window at the client's current size, created on first use.
QImage& surfaceOf(Window& window);
// Device contexts of one window share one painter on its surface.
QPainter& beginDrawing(Window& window);
void endDrawing(Window& window, const QRect& drawn);
// Shows the surface's rect on screen soon (updates are coalesced).
void showLater(Window& window, const QRect& rect);
// Erases the invalid region and sends WM_PAINT.
void paintNow(Window& window);

} // namespace qv::ui
