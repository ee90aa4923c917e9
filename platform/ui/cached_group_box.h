#pragma once
// A group box that keeps its look as a picture: the status panel's texts inside it are shown several
// times a second, and each of those repaints would otherwise lay out and draw the frame and the
// title again.
#include <QGroupBox>
#include <QPixmap>

namespace qv::ui {

class CachedGroupBox final : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPixmap m_look; // null when it has to be drawn again
    QString m_lookTitle;
};

} // namespace qv::ui
