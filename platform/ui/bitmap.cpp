// Bitmaps, memory contexts and copying pictures onto windows.
#include "ui/device_context.h"
#include "ui/gdi_objects.h"
#include "ui/resource_files.h"

#include <qvplatform/resource_script.h>

#include <QPainter>

namespace qv::ui {
namespace {

LiveObjects<Bitmap>& bitmaps() {
    static LiveObjects<Bitmap> live;
    return live;
}

// Copies source's rectangle into the destination's rectangle (scaled when the sizes differ).
BOOL copyBitmap(HDC destination, const QRect& to, HDC source, const QRect& from) {
    DeviceContext* target = contextOf(destination);
    DeviceContext* memory = contextOf(source);
    if (!target || !memory || !memory->bitmap) {
        return FALSE;
    }
    if (Window* window = targetOf(*target)) {
        flushText(*window); // in order with the texts drawn before
        QPainter painter(&surfaceOf(*window));
        painter.drawImage(to, memory->bitmap->image, from);
        target->drawn |= to;
    }
    return TRUE;
}

} // namespace

Bitmap* bitmapOf(HGDIOBJ object) {
    return bitmaps().find(object);
}

bool deleteBitmap(HGDIOBJ object) {
    return bitmaps().destroy(object, [](const Bitmap& bitmap) { return objectInUse(&bitmap); });
}

} // namespace qv::ui

HBITMAP qv::gdi::bitmapFromImage(const QImage& image) {
    return image.isNull() ? nullptr : qv::ui::bitmaps().add(new qv::ui::Bitmap{image});
}

HBITMAP LoadBitmap(HINSTANCE, const char* name) {
    if (!name) {
        return nullptr;
    }
    const QString path = qv::ui::findResourceFile("pictures", qv::ui::resourceName(name), {".bmp", ".png", ".xpm"});
    return path.isEmpty() ? nullptr : qv::gdi::bitmapFromImage(QImage(path));
}

HDC CreateCompatibleDC(HDC) {
    qv::ui::DeviceContext& context = qv::ui::takeContext();
    context.memory = true;
    return reinterpret_cast<HDC>(&context);
}

BOOL DeleteDC(HDC dc) {
    qv::ui::DeviceContext* context = qv::ui::contextOf(dc);
    if (!context || !context->memory) {
        return FALSE;
    }
    qv::ui::releaseContext(*context);
    return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* buffer) {
    const qv::ui::Bitmap* bitmap = qv::ui::bitmapOf(object);
    if (!bitmap || !buffer || size < int(sizeof(BITMAP))) {
        return 0;
    }
    const QImage& image = bitmap->image;
    *static_cast<BITMAP*>(buffer) =
        BITMAP{0, image.width(), image.height(), LONG(image.bytesPerLine()), 1, WORD(image.depth()), nullptr};
    return int(sizeof(BITMAP));
}

BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD) {
    return qv::ui::copyBitmap(destination, QRect(x, y, width, height), source, QRect(sourceX, sourceY, width, height));
}

BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD) {
    return qv::ui::copyBitmap(destination, QRect(x, y, width, height), source,
                              QRect(sourceX, sourceY, sourceWidth, sourceHeight));
}
