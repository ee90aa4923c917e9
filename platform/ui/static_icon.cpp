// Icon controls: the icon a static control shows, set by STM_SETICON.
#include "ui/static_icon.h"
#include "ui/resource_files.h"
#include "ui/window.h"

#include <qvplatform/afx_controls.h>

#include <QLabel>

namespace qv::ui {

// The picture size of an icon control.
constexpr int kIconSize = 32;

void showIcon(Window& window, HICON icon) {
    auto* label = qobject_cast<QLabel*>(window.client.data());
    if (!label) {
        return;
    }
    window.control.icon = icon;
    const QIcon* picture = iconOf(icon);
    label->setPixmap(picture ? picture->pixmap(kIconSize, kIconSize) : QPixmap());
}

bool iconMessage(Window& window, UINT message, WPARAM wParam, LRESULT& result) {
    if (message != STM_SETICON && message != STM_GETICON) {
        return false;
    }
    result = reinterpret_cast<LRESULT>(window.control.icon); // the previous one
    if (message == STM_SETICON) {
        showIcon(window, reinterpret_cast<HICON>(wParam));
    }
    return true;
}

} // namespace qv::ui

HICON CStatic::SetIcon(HICON icon) {
    return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon)));
}

HICON CStatic::GetIcon() const {
    return reinterpret_cast<HICON>(::SendMessage(m_hWnd, STM_GETICON, 0, 0));
}
