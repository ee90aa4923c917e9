// Window classes and plain windows made with CWnd::CreateEx.
#include "ui/brush.h"
#include "ui/resource_files.h"
#include "ui/window.h"

#include <qvplatform/afx_window.h>

#include <QWidget>

#include <list>
#include <string>

namespace {

struct WindowClass {
    std::string name;
    HCURSOR cursor;
    HBRUSH background;
    HICON icon;
};

// A list: the names handed out stay where they are.
std::list<WindowClass>& classes() {
    static std::list<WindowClass> registered;
    return registered;
}

const WindowClass* classNamed(const char* name) {
    for (const WindowClass& windowClass : classes()) {
        if (name && windowClass.name == name) {
            return &windowClass;
        }
    }
    return nullptr;
}

} // namespace

const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor, HBRUSH background, HICON icon) {
    for (const WindowClass& windowClass : classes()) {
        if (windowClass.cursor == cursor && windowClass.background == background && windowClass.icon == icon) {
            return windowClass.name.c_str();
        }
    }
    classes().push_back(
        {"Qv:" + std::to_string(classStyle) + ":" + std::to_string(classes().size()), cursor, background, icon});
    return classes().back().name.c_str();
}

BOOL CWnd::CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu) {
    if (m_hWnd) {
        return FALSE;
    }
    QWidget* owner = qv::gdi::widgetOf(parent);
    const bool child = style & WS_CHILD;
    if (child && !owner) {
        return FALSE;
    }
    Qt::WindowFlags flags = Qt::Widget;
    if (!child) {
        // An owned window is told to the window manager as its owner's (X11 names the owner only for
        // such windows), so that it stays above the owner.
        flags = owner ? Qt::Tool : Qt::Window;
        flags |= (style & WS_CAPTION) == WS_CAPTION ? Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                                                    : Qt::FramelessWindowHint;
    }
    auto* widget = new QWidget(child ? owner : (owner ? owner->window() : nullptr), flags);
    widget->setWindowTitle(QString::fromUtf8(windowName ? windowName : ""));
    if (const WindowClass* windowClass = classNamed(className)) {
        if (const QCursor* cursor = qv::ui::cursorOf(windowClass->cursor)) {
            widget->setCursor(*cursor);
        }
        if (const qv::ui::Brush* brush = qv::ui::brushOf(windowClass->background)) {
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Window, brush->colour);
            widget->setPalette(palette);
            widget->setAutoFillBackground(true);
        }
        if (const QIcon* icon = qv::ui::iconOf(windowClass->icon)) {
            widget->setWindowIcon(*icon);
        }
    }
    widget->setAcceptDrops(exStyle & WS_EX_ACCEPTFILES);
    widget->setGeometry(x, y, width, height);
    AttachWidgets(widget, widget);
    qv::ui::findWindow(m_hWnd)->style = style;
    if (menu) {
        ::SetMenu(m_hWnd, menu);
    }
    SendMessage(WM_CREATE, 0, 0);
    if (style & WS_VISIBLE) {
        widget->show();
    }
    return TRUE;
}

void CWnd::DragAcceptFiles(BOOL accept) {
    ::DragAcceptFiles(m_hWnd, accept);
}
