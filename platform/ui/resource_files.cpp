#include "ui/resource_files.h"

#include <qvplatform/resource_script.h>

#include <QFile>
#include <QImage>
#include <QPixmap>

#include <map>

namespace qv::ui {
namespace {

std::map<std::string, QIcon>& icons() {
    static std::map<std::string, QIcon> loaded;
    return loaded;
}

std::map<std::string, QCursor>& cursors() {
    static std::map<std::string, QCursor> loaded;
    return loaded;
}

template <class Value, class Handle> const Value* valueOf(const std::map<std::string, Value>& loaded, Handle handle) {
    for (const auto& [name, value] : loaded) {
        if (reinterpret_cast<Handle>(const_cast<Value*>(&value)) == handle) {
            return &value;
        }
    }
    return nullptr;
}

// The shapes of the system's standard cursors.
struct StandardCursor {
    uintptr_t id;
    Qt::CursorShape shape;
};
constexpr StandardCursor kStandardCursors[] = {{32512, Qt::ArrowCursor},
                                               {32513, Qt::IBeamCursor},
                                               {32514, Qt::WaitCursor},
                                               {32515, Qt::CrossCursor},
                                               {32649, Qt::PointingHandCursor}};

} // namespace

HICON iconHandle(const std::string& name) {
    auto& loaded = icons();
    const std::string key = QString::fromStdString(name).toLower().toStdString(); // "standard" is "Standard"
    auto found = loaded.find(key);
    if (found == loaded.end()) {
        const QString path = findResourceFile("icons", name, {".png", ".xpm", ".svg", ".ico"});
        if (path.isEmpty()) {
            return nullptr;
        }
        found = loaded.emplace(key, QIcon(path)).first;
    }
    return reinterpret_cast<HICON>(&found->second);
}

const QIcon* iconOf(HICON icon) {
    return valueOf(icons(), icon);
}

const QCursor* cursorOf(HCURSOR cursor) {
    return valueOf(cursors(), cursor);
}

} // namespace qv::ui

HICON LoadIcon(HINSTANCE, const char* name) {
    return name ? qv::ui::iconHandle(qv::ui::resourceName(name)) : nullptr;
}

namespace {

// The hot spot of a cursor image: an XPM file gives it after the four numbers of its values line
// ("32 32 3 1 6 0"), another image as its text keys HotSpotX and HotSpotY; the default is top left.
QPoint hotSpotOf(const QString& path, const QImage& image) {
    if (path.endsWith(QStringLiteral(".xpm"))) {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        const QByteArray text = file.read(4096);
        const qsizetype start = text.indexOf('"');
        const qsizetype end = text.indexOf('"', start + 1);
        const QList<QByteArray> values = text.mid(start + 1, end - start - 1).simplified().split(' ');
        if (start >= 0 && end > start && values.size() >= 6) {
            return {values[4].toInt(), values[5].toInt()};
        }
    }
    return {image.text("HotSpotX").toInt(), image.text("HotSpotY").toInt()};
}

} // namespace

HCURSOR LoadCursor(HINSTANCE, const char* name) {
    if (!name) {
        return nullptr;
    }
    const std::string key = qv::ui::resourceName(name);
    auto& loaded = qv::ui::cursors();
    auto found = loaded.find(key);
    if (found == loaded.end()) {
        QCursor cursor;
        bool known = false;
        for (const auto& standard : qv::ui::kStandardCursors) {
            if (IS_INTRESOURCE(name) && reinterpret_cast<uintptr_t>(name) == standard.id) {
                cursor = QCursor(standard.shape);
                known = true;
            }
        }
        if (!known) {
            const QString path = qv::ui::findResourceFile("cursors", key, {".png", ".xpm"});
            const QImage image(path);
            if (path.isEmpty() || image.isNull()) {
                return nullptr;
            }
            const QPoint hotSpot = hotSpotOf(path, image);
            cursor = QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
        }
        found = loaded.emplace(key, cursor).first;
    }
    return reinterpret_cast<HCURSOR>(&found->second);
}

qv::windows::PointerShape PointerShapeOf(HCURSOR cursor) {
    const QCursor* found = qv::ui::cursorOf(cursor);
    if (!found || found->pixmap().isNull()) {
        return {};
    }
    const QImage image = found->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
    qv::windows::PointerShape shape{image.width(), image.height(), found->hotSpot().x(), found->hotSpot().y(), {}};
    shape.pixels.reserve(static_cast<std::size_t>(image.width() * image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        shape.pixels.insert(shape.pixels.end(), row, row + image.width());
    }
    return shape;
}
