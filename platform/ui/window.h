#pragma once
// The window behind a handle: its widgets, procedure, persistent drawing surface and pending paint.
#include <qvplatform/gdi.h>

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QRawFont;
class QTimer;

namespace qv::ui {

// One text output waiting to be drawn on the surface. Texts are queued and drawn only when something
// reads or shows the surface, and a text covered by a later opaque one is never drawn at all: the
// status panel rewrites the same lines for every event.
struct PendingText {
    QRect area; // the opaque background, when opaque
    bool opaque = false;
    QColor background;
    QColor colour;
    QPointF origin; // baseline start
    const QRawFont* font = nullptr;
    bool underline = false;
    bool strikeOut = false;
    std::vector<quint32> glyphs;
    std::vector<QPointF> positions; // relative to origin

    bool operator==(const PendingText&) const = default;
};

struct ControlKind;

// What a control of a dialog keeps beyond its widget.
struct ControlState {
    const ControlKind* kind = nullptr;
    QString text;              // the text as set, mnemonic marks included (a label shows it without)
    std::vector<int> tabStops; // a list box's, in pixels: one is an interval, more are positions
    int baseX = 0;             // the dialog font's average character width
    void* icon = nullptr;      // HICON of an icon control
    int programChanges = 0;    // a list box's changes by the program under way: they do not notify
};

struct Window {
    HWND handle = nullptr;
    QPointer<QWidget> frame;  // the top-level widget: caption, show state, position
    QPointer<QWidget> client; // the client area: surface, client rectangle, children
    qv::gdi::WindowProcedure procedure;
    QImage surface;                   // what was drawn; shown by every Qt paint of the client
    std::vector<PendingText> pending; // texts not yet drawn on the surface (first pendingCount)
    std::size_t pendingCount = 0;
    // The texts drawn last (first lastDrawnCount), while nothing else has drawn on the surface since.
    std::vector<PendingText> lastDrawn;
    std::size_t lastDrawnCount = 0;
    QRegion invalid; // waits for the next paint (erase, then WM_PAINT)
    QRegion unshown; // drawn on the surface but not yet shown on screen: only these parts are repainted
    QTimer* showTimer = nullptr;
    void (*deferredDrawing)() = nullptr; // drawing put off until the surface is needed (drawBeforeShown)
    // The surface's pixels as the screen shows them, where onScreenKnown says; made when drawing outside
    // a paint is first shown.
    QImage onScreen;
    QRegion onScreenKnown;
    std::string title; // the plain caption (a flash only changes what is displayed)
    bool flashed = false;
    std::map<uintptr_t, QTimer*> timers;
    void* menu = nullptr;     // HMENU of the menu bar
    bool tracksMouse = false; // the client's own mouse tracking, while a capture turns it on
    DWORD style = 0;          // the style bits it was made with
    UINT defaultId = 1;       // a dialog's default button (IDOK unless set)
    ControlState control;     // of a control of a dialog
};

// nullptr for an invalid handle.
Window* findWindow(HWND handle);
// The window whose client area is widget or, when ancestors is true, the nearest one above it.
Window* findWindowOf(const QWidget* widget, bool ancestors = false);
// The window whose top-level widget is frame, nullptr for none.
Window* findWindowFramedBy(const QWidget* frame);
// The style bits of the window whose client area is widget (0 for none).
DWORD styleOf(const QWidget* widget);
// Registers client (with frame as its top-level widget) under a new handle, or returns the existing one.
Window& registerWindow(QWidget* client, QWidget* frame);
// The surface of the window at the client's current size, created on first use, to draw on it by other
// means than the queued texts.
QImage& surfaceOf(Window& window);
// The same, to read it or to draw the queued texts.
QImage& sizedSurface(Window& window);
// Runs the drawing put off until now, once. Everything that reads, draws on or shows the surface calls
// it first, so that what is drawn stays in order.
void drawDeferred(Window& window);
// A slot for the next text, its vectors emptied but keeping their capacity.
PendingText& queueText(Window& window);
// Call when the newest queued text is complete: older texts it covers opaquely are dropped.
void settleText(Window& window);
// Draws the queued texts on the surface. Anything that reads the surface or draws on it by other
// means calls this first. Texts that repeat the texts drawn last are not drawn again: the surface
// already holds them.
void flushText(Window& window);
// Before a font goes away: every window draws the texts that use it, and forgets the texts drawn last.
void flushAllText();
// Visits every window (for work on all of them, such as drawing their queued texts).
void forEachWindow(const std::function<void(Window&)>& visit);
// Shows the surface's rect on screen at the next frame of the window's screen: what is drawn until then
// goes out in one repaint of just the drawn parts.
void showLater(Window& window, const QRect& rect);
// From now on the window keeps a copy of what the screen shows of its surface.
void keepScreenCopy(Window& window);
// A paint has put these parts of the surface on screen.
void rememberShown(Window& window, const QRegion& painted);
// The parts of drawn whose pixels are not what the screen shows (all of them where that is not known),
// once the queued texts are drawn.
QRegion changedOnScreen(Window& window, const QRegion& drawn);
// True when drawing the queued texts would leave the surface as it is.
bool textsAlreadyDrawn(const Window& window);
// Erases the invalid region and sends WM_PAINT.
void paintNow(Window& window);

} // namespace qv::ui
