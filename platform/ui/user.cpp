// Windows by handle: show state, placement, captions, enabling, focus and timers.
#include "ui/control_kind.h"
#include "ui/window.h"

#include <qvplatform/user.h>

#include <QApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

using qv::ui::findWindow;
using qv::ui::Window;

// The desktop has a handle of its own but no widget.
const HWND kDesktop = reinterpret_cast<HWND>(uintptr_t(0x8));

// The flashed look of a caption: a mark on both sides, easy to see in a title bar or task bar.
QString flashedTitle(const std::string& title) {
    return QStringLiteral("\u25C6 %1 \u25C6").arg(QString::fromStdString(title));
}

QRect screenGeometry() {
    const QScreen* screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->geometry() : QRect();
}

// A point through one of the client widget's mappings.
BOOL mapPoint(HWND handle, POINT* point, QPoint (QWidget::*map)(const QPoint&) const) {
    Window* window = findWindow(handle);
    if (!window || !window->client || !point) {
        return FALSE;
    }
    const QPoint mapped = (window->client->*map)(QPoint(point->x, point->y));
    *point = POINT{mapped.x(), mapped.y()};
    return TRUE;
}

bool isTopLevel(const Window& window) {
    return window.frame && window.frame->isWindow();
}

} // namespace

BOOL ShowWindow(HWND handle, int command) {
    Window* window = findWindow(handle);
    if (!window || !window->frame) {
        return FALSE;
    }
    QWidget* frame = window->frame;
    const BOOL wasVisible = frame->isVisible();
    switch (command) {
    case SW_HIDE:
        frame->hide();
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
        frame->showMinimized();
        break;
    case SW_SHOWMAXIMIZED:
        frame->showMaximized();
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
        frame->showNormal();
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
    case SW_SHOWMINNOACTIVE:
        // The window manager is told the window appeared without the user asking: it keeps the focus
        // where it is.
        frame->setAttribute(Qt::WA_ShowWithoutActivating);
        command == SW_SHOWMINNOACTIVE ? frame->showMinimized() : frame->show();
        frame->setAttribute(Qt::WA_ShowWithoutActivating, false);
        break;
    default:
        frame->show();
        break;
    }
    return wasVisible;
}

BOOL IsWindowVisible(HWND handle) {
    Window* window = findWindow(handle);
    return window && window->frame && window->frame->isVisible();
}

BOOL IsIconic(HWND handle) {
    Window* window = findWindow(handle);
    return window && window->frame && window->frame->isMinimized();
}

BOOL SetWindowText(HWND handle, const char* text) {
    Window* window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    window->title = text ? text : "";
    if (isTopLevel(*window)) {
        window->frame->setWindowTitle(window->flashed ? flashedTitle(window->title)
                                                      : QString::fromStdString(window->title));
    } else if (const qv::ui::ControlKind* kind = qv::ui::kindOf(window)) {
        kind->setText(*window, QString::fromStdString(window->title));
    } else {
        window->client->setWindowTitle(QString::fromStdString(window->title));
    }
    return TRUE;
}

std::string GetWindowTextString(HWND handle) {
    Window* window = findWindow(handle);
    if (!window) {
        return {};
    }
    if (const qv::ui::ControlKind* kind = qv::ui::kindOf(window); kind && !isTopLevel(*window)) {
        return kind->text(*window).toStdString();
    }
    return isTopLevel(*window) ? window->title : window->client->windowTitle().toStdString();
}

int GetWindowTextLength(HWND handle) {
    return int(GetWindowTextString(handle).size());
}

BOOL FlashWindow(HWND handle, BOOL invert) {
    Window* window = findWindow(handle);
    if (!window || !isTopLevel(*window)) {
        return FALSE;
    }
    const BOOL wasFlashed = window->flashed;
    window->flashed = invert;
    window->frame->setWindowTitle(invert ? flashedTitle(window->title) : QString::fromStdString(window->title));
    return wasFlashed;
}

BOOL EnableWindow(HWND handle, BOOL enable) {
    Window* window = findWindow(handle);
    if (!window || !window->frame) {
        return FALSE;
    }
    const BOOL wasDisabled = !window->frame->isEnabled();
    window->frame->setEnabled(enable);
    return wasDisabled;
}

BOOL IsWindowEnabled(HWND handle) {
    Window* window = findWindow(handle);
    return window && window->frame && window->frame->isEnabled();
}

HWND SetFocus(HWND handle) {
    const HWND previous = GetFocus();
    Window* window = findWindow(handle);
    if (!window || !window->client) {
        return previous;
    }
    if (isTopLevel(*window)) {
        window->frame->activateWindow();
        window->frame->raise();
        if (QWidget* inside = window->client->focusWidget()) {
            inside->setFocus(Qt::OtherFocusReason);
            return previous;
        }
    }
    window->client->setFocus(Qt::OtherFocusReason);
    return previous;
}

HWND GetFocus() {
    QWidget* focus = qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::focusWidget() : nullptr;
    return focus ? qv::gdi::handleOf(focus) : nullptr;
}

HWND GetParent(HWND handle) {
    Window* window = findWindow(handle);
    if (!window || !window->frame) {
        return nullptr;
    }
    Window* parent = qv::ui::findWindowOf(window->frame->parentWidget(), true);
    return parent ? parent->handle : nullptr;
}

HWND GetDesktopWindow() {
    return kDesktop;
}

HWND GetDlgItem(HWND dialog, int id) {
    Window* window = findWindow(dialog);
    if (!window || !window->client) {
        return nullptr;
    }
    QWidget* control = window->client->findChild<QWidget*>(QString::number(id));
    return control ? qv::gdi::handleOf(control) : nullptr;
}

int GetDlgCtrlID(HWND control) {
    Window* window = findWindow(control);
    return window && window->client ? window->client->objectName().toInt() : 0;
}

LONG GetWindowLong(HWND handle, int index) {
    Window* window = findWindow(handle);
    if (!window || !window->frame) {
        return 0;
    }
    QWidget* frame = window->frame;
    if (index == GWL_EXSTYLE) {
        return frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ? LONG(WS_EX_TOPMOST) : 0;
    }
    if (index != GWL_STYLE) {
        return 0;
    }
    DWORD style = window->style & ~(WS_VISIBLE | WS_DISABLED | WS_MINIMIZE);
    style |= frame->isHidden() ? 0 : WS_VISIBLE; // its own flag, whatever its parent shows
    style |= frame->isEnabled() ? 0 : WS_DISABLED;
    style |= frame->isMinimized() ? WS_MINIMIZE : 0;
    return LONG(style);
}

BOOL GetWindowRect(HWND handle, RECT* rect) {
    if (!rect) {
        return FALSE;
    }
    QRect area;
    if (handle == kDesktop) {
        area = screenGeometry();
    } else if (Window* window = findWindow(handle); window && window->frame) {
        QWidget* frame = window->frame;
        area = frame->isWindow() ? frame->frameGeometry() : QRect(frame->mapToGlobal(QPoint(0, 0)), frame->size());
    } else {
        return FALSE;
    }
    *rect = RECT{area.left(), area.top(), area.left() + area.width(), area.top() + area.height()};
    return TRUE;
}

BOOL MoveWindow(HWND handle, int x, int y, int width, int height, BOOL repaint) {
    return SetWindowPos(handle, nullptr, x, y, width, height, SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND handle, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* window = findWindow(handle);
    if (!window || !window->frame) {
        return FALSE;
    }
    QWidget* frame = window->frame;
    if (!(flags & SWP_NOZORDER)) {
        if (frame->isWindow() && (insertAfter == HWND_TOPMOST || insertAfter == HWND_NOTOPMOST)) {
            const bool onTop = insertAfter == HWND_TOPMOST;
            if (frame->windowFlags().testFlag(Qt::WindowStaysOnTopHint) != onTop) {
                // Changing the flags hides a visible window; it comes back as it was.
                const bool visible = frame->isVisible();
                const bool minimized = frame->isMinimized();
                frame->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
                if (visible) {
                    minimized ? frame->showMinimized() : frame->show();
                }
            }
        } else if (insertAfter == HWND_BOTTOM) {
            frame->lower();
        } else {
            frame->raise();
        }
    }
    if (!(flags & SWP_NOSIZE)) {
        // The size given is the whole window's; Qt sizes the part inside the frame.
        const QSize decoration = frame->isWindow() ? frame->frameGeometry().size() - frame->size() : QSize();
        frame->resize(std::max(0, cx - decoration.width()), std::max(0, cy - decoration.height()));
    }
    if (!(flags & SWP_NOMOVE)) {
        frame->move(x, y);
    }
    if (flags & SWP_SHOWWINDOW) {
        frame->show();
    } else if (flags & SWP_HIDEWINDOW) {
        frame->hide();
    }
    return TRUE;
}

BOOL ClientToScreen(HWND handle, POINT* point) {
    return mapPoint(handle, point, &QWidget::mapToGlobal);
}

BOOL ScreenToClient(HWND handle, POINT* point) {
    return mapPoint(handle, point, &QWidget::mapFromGlobal);
}

UINT_PTR SetTimer(HWND handle, UINT_PTR id, UINT elapse, void*) {
    Window* window = findWindow(handle);
    if (!window || !window->client) {
        return 0;
    }
    QTimer*& timer = window->timers[id];
    if (!timer) {
        timer = new QTimer(window->client);
        QObject::connect(timer, &QTimer::timeout, [handle, id] { SendMessage(handle, WM_TIMER, id, 0); });
    }
    timer->start(int(std::max<UINT>(elapse, 1)));
    return id ? id : 1;
}

BOOL KillTimer(HWND handle, UINT_PTR id) {
    Window* window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    auto found = window->timers.find(id);
    if (found == window->timers.end()) {
        return FALSE;
    }
    // KillTimer may come from the timer's own WM_TIMER.
    found->second->stop();
    found->second->deleteLater();
    window->timers.erase(found);
    return TRUE;
}
