#include "ui/key_filter.h"

#include "ui/application_filter.h"
#include "ui/keys.h"
#include "ui/window.h"

#include <qvplatform/afx_app.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>

namespace qv::ui {
namespace {

class KeyFilter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            m_seen = nullptr;
            return false;
        }
        // An unhandled key travels up to the parents; it is offered once.
        if (event == m_seen || !watched->isWidgetType()) {
            return false;
        }
        m_seen = event;
        // A menu bar with a title highlighted is in use: its keys open and walk the menus.
        if (const auto* bar = qobject_cast<QMenuBar*>(watched); bar && bar->activeAction()) {
            return false;
        }
        auto* key = static_cast<QKeyEvent*>(event);
        const int vk = virtualKeyOf(key->key());
        if (vk == 0) {
            return false;
        }
        setMessageModifiers(key->modifiers());
        const bool alt = key->modifiers().testFlag(Qt::AltModifier);
        MSG message{qv::gdi::handleOf(static_cast<QWidget*>(watched)),
                    alt ? WM_SYSKEYDOWN : WM_KEYDOWN,
                    WPARAM(vk),
                    MAKELPARAM(WORD(key->isAutoRepeat() ? 2 : 1), WORD(key->nativeScanCode())),
                    DWORD(key->timestamp()),
                    {}};
        CWinApp* app = AfxGetApp();
        return app ? app->PreTranslateMessage(&message) : walkPreTranslateTree(&message);
    }

private:
    const QEvent* m_seen = nullptr;
};

bool offer(const Window* window, MSG* message) {
    CWnd* object = window ? CWnd::FromHandle(window->handle) : nullptr;
    return object && object->PreTranslateMessage(message);
}

} // namespace

void installKeyFilter() {
    installApplicationFilter<KeyFilter>();
}

BOOL walkPreTranslateTree(MSG* message) {
    const Window* offered = nullptr;
    for (QWidget* widget = qv::gdi::widgetOf(message->hwnd); widget; widget = widget->parentWidget()) {
        if (const Window* window = findWindowOf(widget)) {
            if (offer(window, message)) {
                return TRUE;
            }
            offered = window;
        }
        if (widget->isWindow()) {
            // A widget outside the client area (the menu bar, which keeps the focus when its window is
            // left with a menu open) passes its keys to the window it frames.
            const Window* framed = findWindowFramedBy(widget);
            return framed != offered && offer(framed, message);
        }
    }
    return FALSE;
}

} // namespace qv::ui
