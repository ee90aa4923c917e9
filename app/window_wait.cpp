#include "app/window_wait.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QTimer>

namespace {

class InputSwallower : public QObject {
public:
    explicit InputSwallower(QEventLoop& loop) : m_loop(loop) { qApp->installEventFilter(this); }
    ~InputSwallower() override { qApp->removeEventFilter(this); }

    bool aborted() const { return m_aborted; }

    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12) {
                m_aborted = true;
                m_loop.quit();
            }
            return true;
        case QEvent::Close:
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
    QEventLoop& m_loop;
    bool m_aborted = false;
};

} // namespace

HWND WaitForWindowOrF12(const std::function<HWND()>& find) {
    QEventLoop loop;
    InputSwallower swallower(loop);
    HWND found = nullptr;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        found = find();
        if (found) {
            loop.quit();
        }
    });
    poll.start(100);
    found = find();
    if (!found) {
        loop.exec();
    }
    return swallower.aborted() ? nullptr : found;
}
