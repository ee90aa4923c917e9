#include "ui/window.h"
#include "ui/served_calls.h"

#include "ui/control_kind.h"
#include "ui/drop_files.h"

#include <qvplatform/user.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>

namespace qv::ui {
namespace {

// Screen updates for drawing outside a paint are coalesced to one per frame of the screen.
int frameMs(const QWidget& widget) {
    const QScreen* screen = widget.screen();
    const qreal rate = screen ? screen->refreshRate() : 0;
    return rate >= 1 ? qMax(1, qRound(1000 / rate)) : 16;
}

class Registry;

// Paints the client from the surface, keeps the surface sized and routes closing to the procedure.
class WindowEvents final : public QObject {
public:
    explicit WindowEvents(Registry& registry) : m_registry(registry) {}
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Registry& m_registry;
};

class Registry {
public:
    Window* find(HWND handle) {
        auto found = m_windows.find(handle);
        return found == m_windows.end() ? nullptr : found->second.get();
    }
    Window* findClient(QObject* widget) {
        auto found = m_byClient.find(widget);
        return found == m_byClient.end() ? nullptr : find(found->second);
    }
    Window* findFrame(QObject* widget) {
        auto found = m_byFrame.find(widget);
        return found == m_byFrame.end() ? nullptr : find(found->second);
    }

    Window& add(QWidget* client, QWidget* frame) {
        if (Window* existing = findClient(client)) {
            return *existing;
        }
        // Handles are never reused, so a stale handle stays invalid.
        m_next += 4;
        auto handle = reinterpret_cast<HWND>(m_next);
        auto window = std::make_unique<Window>();
        window->handle = handle;
        window->client = client;
        window->frame = frame;
        window->title = frame->windowTitle().toStdString();
        client->installEventFilter(&m_events);
        if (frame->isWindow() && !m_byFrame.contains(frame)) {
            if (frame != client) {
                frame->installEventFilter(&m_events);
            }
            m_byFrame[frame] = handle;
        }
        QObject::connect(client, &QObject::destroyed, [this, handle] { forget(handle); });
        m_byClient[client] = handle;
        Window& result = *window;
        m_windows[handle] = std::move(window);
        return result;
    }

    template <class Visit> void forEach(Visit visit) {
        for (auto& [handle, window] : m_windows) {
            visit(*window);
        }
    }

    void forget(HWND handle) {
        std::erase_if(m_byClient, [handle](const auto& entry) { return entry.second == handle; });
        std::erase_if(m_byFrame, [handle](const auto& entry) { return entry.second == handle; });
        m_windows.erase(handle);
    }

private:
    WindowEvents m_events{*this};
    uintptr_t m_next = 0x10000;
    std::unordered_map<HWND, std::unique_ptr<Window>> m_windows;
    std::unordered_map<QObject*, HWND> m_byClient;
    std::unordered_map<QObject*, HWND> m_byFrame;
};

Registry& registry() {
    static Registry instance;
    return instance;
}

QColor backgroundOf(const QWidget& widget) {
    return widget.palette().color(widget.backgroundRole());
}

// Mouse moves and buttons on the client area as WM_MOUSEMOVE and WM_LBUTTONDOWN ... WM_MBUTTONDBLCLK
// with the key flags and the point in client coordinates.
bool sendMouse(Window& window, const QMouseEvent& event) {
    const int base = event.type() == QEvent::MouseMove    ? WM_MOUSEMOVE
                     : event.button() == Qt::LeftButton   ? WM_LBUTTONDOWN
                     : event.button() == Qt::RightButton  ? WM_RBUTTONDOWN
                     : event.button() == Qt::MiddleButton ? WM_MBUTTONDOWN
                                                          : 0;
    if (base == 0) {
        return false;
    }
    const int offset = event.type() == QEvent::MouseButtonPress     ? 0
                       : event.type() == QEvent::MouseButtonRelease ? 1
                       : event.type() == QEvent::MouseMove          ? 0
                                                                    : 2;
    WPARAM keys = 0;
    keys |= event.buttons().testFlag(Qt::LeftButton) ? 0x0001 : 0;  // MK_LBUTTON
    keys |= event.buttons().testFlag(Qt::RightButton) ? 0x0002 : 0; // MK_RBUTTON
    keys |= event.modifiers().testFlag(Qt::ShiftModifier) ? 0x0004 : 0;
    keys |= event.modifiers().testFlag(Qt::ControlModifier) ? 0x0008 : 0;
    keys |= event.buttons().testFlag(Qt::MiddleButton) ? 0x0010 : 0;
    const QPoint at = event.position().toPoint();
    SendMessage(window.handle, UINT(base + offset), keys, MAKELPARAM(WORD(at.x()), WORD(at.y())));
    return false;
}

bool WindowEvents::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        // A window with a procedure paints itself (WM_PAINT) onto its surface, made here when nothing
        // has drawn on it yet; a control is painted by its widget unless something drew on it.
        if (Window* window = m_registry.findClient(watched);
            window && (window->procedure || !window->surface.isNull())) {
            if (!window->invalid.isEmpty() || window->surface.isNull()) {
                paintNow(*window);
            }
            flushText(*window);
            QPainter painter(window->client);
            const QRegion& painted = static_cast<QPaintEvent*>(event)->region();
            for (const QRect& area : painted) {
                painter.drawImage(area, window->surface, area);
            }
            window->unshown -= painted;
            rememberShown(*window, painted);
            return true;
        }
        break;
    case QEvent::Show:
    case QEvent::Resize:
        if (Window* window = m_registry.findClient(watched)) {
            window->invalid = QRegion(window->client->rect());
            window->client->update();
        }
        break;
    case QEvent::WindowStateChange:
        if (const auto* frame = qobject_cast<QWidget*>(watched); frame && !frame->isMinimized()) {
            m_registry.forEach([frame](Window& window) {
                if (window.client && window.client->window() == frame &&
                    (!window.unshown.isEmpty() || window.deferredDrawing)) {
                    showLater(window, QRect());
                }
            });
        }
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        if (Window* window = m_registry.findClient(watched); window && window->procedure) {
            return sendMouse(*window, *static_cast<QMouseEvent*>(event));
        }
        break;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
        if (Window* window = m_registry.findClient(watched); window && window->procedure) {
            return handleDropEvent(*window, *event);
        }
        break;
    case QEvent::Close:
        if (Window* window = m_registry.findFrame(watched); window && window->procedure) {
            // The procedure decides; DefWindowProc destroys the window.
            event->ignore();
            SendMessage(window->handle, WM_CLOSE, 0, 0);
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace

Window* findWindow(HWND handle) {
    return handle ? registry().find(handle) : nullptr;
}

Window* findWindowOf(const QWidget* widget, bool ancestors) {
    for (; widget; widget = ancestors ? widget->parentWidget() : nullptr) {
        if (Window* window = registry().findClient(const_cast<QWidget*>(widget))) {
            return window;
        }
    }
    return nullptr;
}

Window* findWindowFramedBy(const QWidget* frame) {
    return registry().findFrame(const_cast<QWidget*>(frame));
}

DWORD styleOf(const QWidget* widget) {
    const Window* window = findWindowOf(widget);
    return window ? window->style : 0;
}

Window& registerWindow(QWidget* client, QWidget* frame) {
    return registry().add(client, frame);
}

QImage& surfaceOf(Window& window) {
    window.lastDrawnCount = 0; // texts queued again are drawn again over what is drawn now
    return sizedSurface(window);
}

QImage& sizedSurface(Window& window) {
    const QSize size = window.client->size().expandedTo(QSize(1, 1));
    if (window.surface.size() != size) {
        flushText(window); // what was drawn at the old size stays
        QImage resized(size, QImage::Format_RGB32);
        resized.fill(backgroundOf(*window.client));
        if (!window.surface.isNull()) {
            QPainter(&resized).drawImage(0, 0, window.surface);
        }
        window.surface = std::move(resized);
    }
    return window.surface;
}

void forEachWindow(const std::function<void(Window&)>& visit) {
    registry().forEach(visit);
}

void drawDeferred(Window& window) {
    if (const auto draw = std::exchange(window.deferredDrawing, nullptr)) {
        draw();
    }
}

namespace {

// Shows what was drawn at the next frame, unless the window is minimised: what it was drawn is shown
// once it is restored.
void showAtNextFrame(Window& window) {
    if (!window.showTimer) {
        window.showTimer = new QTimer(window.client);
        window.showTimer->setSingleShot(true);
        QObject::connect(window.showTimer, &QTimer::timeout, window.client, [&window] {
            drawDeferred(window);
            window.showTimer->stop(); // this frame shows what the deferred drawing drew
            keepScreenCopy(window);
            const QRegion changed = changedOnScreen(window, window.unshown);
            window.unshown = QRegion();
            if (!changed.isEmpty()) {
                window.client->update(changed);
            }
        });
    }
    if (!window.client->window()->isMinimized() && !window.showTimer->isActive()) {
        window.showTimer->start(frameMs(*window.client));
    }
}

} // namespace

void showLater(Window& window, const QRect& rect) {
    drawDeferred(window);
    window.unshown |= rect;
    if (window.client->window()->isMinimized()) {
        return;
    }
    // Drawing that comes back to what the screen shows needs no frame (nor a wake-up for one).
    if (textsAlreadyDrawn(window) && changedOnScreen(window, window.unshown).isEmpty()) {
        if (window.showTimer) {
            window.showTimer->stop();
        }
        window.unshown = QRegion();
    } else {
        showAtNextFrame(window);
    }
}

void paintNow(Window& window) {
    const QRegion erase = window.invalid.isEmpty() ? QRegion(surfaceOf(window).rect()) : window.invalid;
    flushText(window);
    QPainter painter(&surfaceOf(window));
    const QColor background = backgroundOf(*window.client);
    for (const QRect& rect : erase) {
        painter.fillRect(rect, background);
    }
    painter.end();
    window.invalid = QRegion();
    SendMessage(window.handle, WM_PAINT, 0, 0);
    showLater(window, erase.boundingRect());
}

} // namespace qv::ui

using qv::ui::findWindow;

LRESULT qv::ui::served::SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    qv::ui::Window* window = findWindow(handle);
    if (!window) {
        return 0;
    }
    if (window->procedure) {
        // A copy: the procedure may replace itself or destroy the window while it runs.
        const qv::gdi::WindowProcedure procedure = window->procedure;
        return procedure(handle, message, wParam, lParam);
    }
    return DefWindowProc(handle, message, wParam, lParam);
}

BOOL PostMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!findWindow(handle) || !QCoreApplication::instance()) {
        return FALSE;
    }
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [=] {
            if (findWindow(handle)) {
                SendMessage(handle, message, wParam, lParam);
            }
        },
        Qt::QueuedConnection);
    return TRUE;
}

BOOL IsWindow(HWND handle) {
    return findWindow(handle) ? TRUE : FALSE;
}

LRESULT DefWindowProc(HWND handle, UINT message, WPARAM wParam, LPARAM) {
    qv::ui::Window* window = findWindow(handle);
    const qv::ui::ControlKind* kind = qv::ui::kindOf(window);
    if (LRESULT result = 0; kind && kind->message && kind->message(*window, message, wParam, result)) {
        return result;
    }
    if (message == WM_CLOSE) {
        DestroyWindow(handle);
    }
    return 0;
}

BOOL DestroyWindow(HWND handle) {
    qv::ui::Window* window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    SendMessage(handle, WM_DESTROY, 0, 0);
    window = findWindow(handle);
    if (!window) {
        return TRUE;
    }
    QPointer<QWidget> doomed = window->frame ? window->frame : window->client;
    if (window->showTimer) {
        window->showTimer->stop(); // its widget outlives the window until the deferred delete
    }
    qv::ui::registry().forget(handle);
    if (doomed) {
        doomed->hide();
        doomed->deleteLater();
    }
    return TRUE;
}

BOOL qv::ui::served::InvalidateRect(HWND handle, const RECT* rect, BOOL) {
    qv::ui::Window* window = findWindow(handle);
    if (!window) {
        return FALSE;
    }
    const QRect area =
        rect ? QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)) : window->client->rect();
    window->invalid |= area;
    window->client->update(area);
    return TRUE;
}

bool qv::ui::served::drawBeforeShown(HWND handle, void (*draw)()) {
    qv::ui::Window* window = findWindow(handle);
    if (!window || !window->client) {
        return false;
    }
    window->deferredDrawing = draw;
    if (draw) {
        qv::ui::showAtNextFrame(*window);
    } else if (window->showTimer && window->unshown.isEmpty()) {
        window->showTimer->stop(); // nothing is left to show
    }
    return true;
}

void qv::ui::served::UpdateWindow(HWND handle) {
    if (qv::ui::Window* window = findWindow(handle); window && !window->invalid.isEmpty()) {
        qv::ui::paintNow(*window);
    }
}

BOOL GetClientRect(HWND handle, RECT* rect) {
    qv::ui::Window* window = findWindow(handle);
    if (!window || !rect) {
        return FALSE;
    }
    *rect = RECT{0, 0, window->client->width(), window->client->height()};
    return TRUE;
}

namespace qv::gdi {

HWND handleOf(QWidget* widget) {
    return widget ? ui::registerWindow(widget, widget).handle : nullptr;
}

QWidget* widgetOf(HWND handle) {
    ui::Window* window = findWindow(handle);
    return window ? window->client.data() : nullptr;
}

HWND createPlainWindow(const char* title, int clientWidth, int clientHeight) {
    auto* widget = new QWidget;
    widget->setWindowTitle(QString::fromUtf8(title ? title : ""));
    widget->resize(clientWidth, clientHeight);
    return handleOf(widget);
}

void setWindowProcedure(HWND handle, WindowProcedure procedure) {
    if (ui::Window* window = findWindow(handle)) {
        window->procedure = std::move(procedure);
    }
}

} // namespace qv::gdi
