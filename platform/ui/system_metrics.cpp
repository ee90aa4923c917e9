// GetSystemMetrics: the screen, and window frames as the window manager draws them.
#include <qvplatform/user.h>

#include <QApplication>
#include <QWidget>

namespace {

// The decoration around a window's client part, in pixels on each side.
struct FrameSizes {
    int side = 4;     // left and right edges
    int bottom = 4;   // the bottom edge, and the top edge above the caption
    int caption = 20; // the caption bar: what the top adds to the bottom
};

// Measured on a decorated top-level window of the program that the window manager has framed; the
// classic sizes while there is none (no window shown yet, or no window manager).
FrameSizes frameSizes() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        return {};
    }
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowFlags().testFlag(Qt::FramelessWindowHint) ||
            !window->windowFlags().testFlag(Qt::WindowTitleHint)) {
            continue;
        }
        const QRect inner = window->geometry();
        const QRect outer = window->frameGeometry();
        const int side = inner.left() - outer.left();
        const int top = inner.top() - outer.top();
        const int bottom = outer.bottom() - inner.bottom();
        if (top > bottom && side >= 0) {
            return {side, bottom, top - bottom};
        }
    }
    return {};
}

} // namespace

int GetSystemMetrics(int index) {
    RECT screen{};
    switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN:
        GetWindowRect(GetDesktopWindow(), &screen);
        return index == SM_CXSCREEN ? screen.right - screen.left : screen.bottom - screen.top;
    case SM_CXFRAME:
    case SM_CXDLGFRAME:
        return frameSizes().side;
    case SM_CYFRAME:
    case SM_CYDLGFRAME:
        return frameSizes().bottom;
    case SM_CYCAPTION:
        return frameSizes().caption;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    default:
        return 0;
    }
}
