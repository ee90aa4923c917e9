// DrawDib: a DIB decoded from its memory block and copied, stretched, onto the context through a
// memory context holding it.
#include <qvplatform/drawdib.h>
#include <qvplatform/memory.h>

#include <unordered_set>

namespace {

bool g_available = true;

struct DrawDibContext {};

std::unordered_set<const void*>& openContexts() {
    static std::unordered_set<const void*> open;
    return open;
}

} // namespace

void qv::gdi::setDrawDibAvailable(bool available) {
    g_available = available;
}

HDRAWDIB DrawDibOpen() {
    if (!g_available) {
        return nullptr;
    }
    auto* context = new DrawDibContext;
    openContexts().insert(context);
    return reinterpret_cast<HDRAWDIB>(context);
}

BOOL DrawDibClose(HDRAWDIB drawDib) {
    if (!openContexts().erase(drawDib)) {
        return FALSE;
    }
    delete reinterpret_cast<DrawDibContext*>(drawDib);
    return TRUE;
}

BOOL DrawDibDraw(HDRAWDIB drawDib, HDC dc, int xDst, int yDst, int dxDst, int dyDst, const BITMAPINFOHEADER* header,
                 const void* bits, int xSrc, int ySrc, int dxSrc, int dySrc, UINT) {
    if (!openContexts().contains(drawDib)) {
        return FALSE;
    }
    const std::optional<QImage> image = qv::dib::decode(qv::memory::restOfBlock(header), qv::memory::restOfBlock(bits));
    if (!image) {
        return FALSE;
    }
    const int sourceWidth = dxSrc < 0 ? image->width() : dxSrc;
    const int sourceHeight = dySrc < 0 ? image->height() : dySrc;
    HBITMAP bitmap = qv::gdi::bitmapFromImage(*image);
    HDC memory = CreateCompatibleDC(dc);
    SelectObject(memory, bitmap);
    const BOOL drawn = StretchBlt(dc, xDst, yDst, dxDst < 0 ? sourceWidth : dxDst, dyDst < 0 ? sourceHeight : dyDst,
                                  memory, xSrc, ySrc, sourceWidth, sourceHeight, SRCCOPY);
    DeleteDC(memory);
    DeleteObject(bitmap);
    return drawn;
}

UINT DrawDibRealize(HDRAWDIB, HDC, BOOL) {
    return 0;
}
