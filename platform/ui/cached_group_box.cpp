#include "ui/cached_group_box.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace qv::ui {

void CachedGroupBox::paintEvent(QPaintEvent* event) {
    if (m_look.isNull() || m_lookTitle != title()) {
        const qreal ratio = devicePixelRatioF();
        m_look = QPixmap(size() * ratio);
        m_look.setDevicePixelRatio(ratio);
        m_look.fill(Qt::transparent);
        m_lookTitle = title();
        // What QGroupBox itself paints, into the picture.
        QPainter look(&m_look);
        look.setFont(font()); // a painter on a picture starts with the application's font
        QStyleOptionGroupBox option;
        initStyleOption(&option);
        style()->drawComplexControl(QStyle::CC_GroupBox, &option, &look, this);
    }
    QPainter painter(this);
    const QRect area = event->rect();
    painter.drawPixmap(area, m_look,
                       QRectF(area.topLeft() * m_look.devicePixelRatio(), area.size() * m_look.devicePixelRatio()));
}

void CachedGroupBox::changeEvent(QEvent* event) {
    m_look = QPixmap(); // enabled state, font, palette or style
    QGroupBox::changeEvent(event);
}

void CachedGroupBox::resizeEvent(QResizeEvent* event) {
    m_look = QPixmap();
    QGroupBox::resizeEvent(event);
}

} // namespace qv::ui
