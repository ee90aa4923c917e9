// The program's windows during a wait for a window (window_wait.h): they take no keyboard or mouse input,
// F12 pressed in one of them ends the wait, and so does a request to close one.
#include "app/window_wait.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace {

// A window on the screen that the user may close (not one on its way out); the window system's close
// request reaches the window before its widget.
bool isShownWindow(QObject* object) {
    if (auto* window = qobject_cast<QWindow*>(object)) {
        return window->isVisible();
    }
    auto* widget = qobject_cast<QWidget*>(object);
    return widget && widget->isWindow() && widget->isVisible();
}

class InputSwallower : public QObject, public WindowWaitGuard {
public:
    explicit InputSwallower(std::function<void(WindowWaitEnd)> finish) : m_finish(std::move(finish)) {
        qApp->installEventFilter(this);
    }
    ~InputSwallower() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* target, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12) {
                m_finish(WindowWaitEnd::Stopped);
            }
            return true;
        case QEvent::Close:
            if (isShownWindow(target)) {
                m_finish(WindowWaitEnd::CloseRequested);
            }
            event->ignore();
            return true;
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }

private:
    std::function<void(WindowWaitEnd)> m_finish;
};

const bool s_guardSet =
    (SetWindowWaitGuard([](std::function<void(WindowWaitEnd)> finish) -> std::unique_ptr<WindowWaitGuard> {
         return std::make_unique<InputSwallower>(std::move(finish));
     }),
     true);

} // namespace
