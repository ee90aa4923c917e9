// Mouse capture and the program's cursor.
#include "ui/resource_files.h"
#include "ui/window.h"

#include <qvplatform/user.h>

#include <QGuiApplication>

namespace {

HWND g_capture = nullptr;
HCURSOR g_cursor = nullptr;

void releaseGrab(HWND holder) {
    if (qv::ui::Window* window = qv::ui::findWindow(holder); window && window->client) {
        window->client->releaseMouse();
        window->client->setMouseTracking(window->tracksMouse);
    }
}

} // namespace

HWND SetCapture(HWND handle) {
    const HWND previous = GetCapture();
    qv::ui::Window* window = qv::ui::findWindow(handle);
    if (!window || !window->client) {
        return previous;
    }
    releaseGrab(previous);
    // Moves reach the holder without a button held, too.
    window->tracksMouse = window->client->hasMouseTracking();
    window->client->setMouseTracking(true);
    window->client->grabMouse();
    g_capture = handle;
    return previous;
}

BOOL ReleaseCapture() {
    releaseGrab(GetCapture());
    g_capture = nullptr;
    return TRUE;
}

HWND GetCapture() {
    return IsWindow(g_capture) ? g_capture : nullptr;
}

HCURSOR SetCursor(HCURSOR cursor) {
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        return nullptr;
    }
    const HCURSOR previous = g_cursor;
    const QCursor* shape = qv::ui::cursorOf(cursor);
    if (shape && previous) {
        QGuiApplication::changeOverrideCursor(*shape);
    } else if (shape) {
        QGuiApplication::setOverrideCursor(*shape);
    } else if (previous) {
        QGuiApplication::restoreOverrideCursor();
    }
    g_cursor = shape ? cursor : nullptr;
    return previous;
}

HCURSOR GetCursor() {
    return g_cursor;
}
