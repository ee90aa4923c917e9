#pragma once
// The program's pictures as their files hold them, to compare with what a dialog painted.
#include <qvplatform/gdi.h>

#include <QImage>
#include <QSet>
#include <QString>

namespace qvtest {

inline QImage pictureFile(const char* name) {
    return QImage(QStringLiteral(":/pictures/") + QString::fromUtf8(name) + QStringLiteral(".xpm"));
}

// The colour of a picture's pixel.
inline COLORREF pictureColour(const char* name, int x, int y) {
    const QRgb pixel = pictureFile(name).pixel(x, y);
    return RGB(BYTE(qRed(pixel)), BYTE(qGreen(pixel)), BYTE(qBlue(pixel)));
}

// How many colours a picture uses.
inline qsizetype pictureColourCount(const char* name) {
    const QImage image = pictureFile(name);
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            colours.insert(image.pixel(x, y));
        }
    }
    return colours.size();
}

} // namespace qvtest
