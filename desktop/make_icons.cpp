// Turns the program's 32-pixel icon into the desktop theme's sizes: PNG pictures at the sizes asked
// for and a scalable SVG drawing of the same pixels, so no picture is kept twice in the sources.
//   make_icons ICON.xpm OUTPUT_FOLDER SIZE...
#include <QFile>
#include <QImage>
#include <QString>
#include <QTextStream>

#include <cstdio>

namespace {

// One rectangle per run of equal pixels in a row; transparent pixels are left out.
bool writeSvg(const QImage& icon, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        return false;
    }
    QTextStream out(&file);
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << icon.width() << ' ' << icon.height()
        << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < icon.height(); ++y) {
        for (int x = 0; x < icon.width();) {
            const QRgb colour = icon.pixel(x, y);
            int end = x + 1;
            while (end < icon.width() && icon.pixel(end, y) == colour) {
                ++end;
            }
            if (qAlpha(colour) != 0) {
                out << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x << "\" height=\"1\" fill=\""
                    << QColor(colour).name() << "\"/>\n";
            }
            x = end;
        }
    }
    out << "</svg>\n";
    return out.status() == QTextStream::Ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: make_icons ICON.xpm OUTPUT_FOLDER SIZE...\n");
        return 2;
    }
    const QImage icon = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull()) {
        std::fprintf(stderr, "make_icons: cannot read %s\n", argv[1]);
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int size = QString::fromLocal8Bit(argv[i]).toInt();
        const QImage scaled = size == icon.width() ? icon
                                                   : icon.scaled(size, size, Qt::IgnoreAspectRatio,
                                                                 size < icon.width() ? Qt::SmoothTransformation
                                                                                     : Qt::FastTransformation);
        if (size <= 0 || !scaled.save(folder + QString("/quorvex-%1.png").arg(size))) {
            std::fprintf(stderr, "make_icons: cannot write the %s-pixel icon\n", argv[i]);
            return 1;
        }
    }
    if (!writeSvg(icon, folder + "/quorvex.svg")) {
        std::fprintf(stderr, "make_icons: cannot write the scalable icon\n");
        return 1;
    }
    return 0;
}
