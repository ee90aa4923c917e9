// Device contexts on a window's surface: fonts, colours, opaque tabbed text, device capabilities.
#include "ui/device_context.h"
#include "ui/served_calls.h"

#include "ui/brush.h"
#include "ui/font.h"

#include <QApplication>
#include <QGlyphRun>
#include <QPainter>
#include <QScreen>

#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

namespace {

using qv::ui::contextOf;
using qv::ui::DeviceContext;
using qv::ui::targetOf;

std::vector<std::unique_ptr<DeviceContext>>& pool() {
    static std::vector<std::unique_ptr<DeviceContext>> contexts;
    return contexts;
}

int g_logPixelsY = 0;
int g_bitsPixel = 0;

QColor colourOf(COLORREF colour) {
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

COLORREF colourRefOf(QRgb pixel) {
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

int nextTabStop(int pen, int tabCount, const int* tabStops, int tabOrigin, int averageWidth, int spaceWidth) {
    if (tabCount > 1 && tabStops) {
        for (int i = 0; i < tabCount; ++i) {
            if (tabOrigin + tabStops[i] > pen) {
                return tabOrigin + tabStops[i];
            }
        }
        return pen + spaceWidth;
    }
    const int interval = (tabCount == 1 && tabStops && tabStops[0] > 0) ? tabStops[0] : 8 * averageWidth;
    if (interval <= 0) {
        return pen;
    }
    const int offset = pen - tabOrigin;
    const int steps = offset < 0 ? 0 : offset / interval + 1;
    return tabOrigin + steps * interval;
}

// Decodes one UTF-8 sequence at text[i] (advancing i); a stray byte stands for itself.
char32_t nextCharacter(const unsigned char* text, int count, int& i) {
    const unsigned char lead = text[i++];
    int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
    if (extra == 0 || i + extra > count) {
        return lead;
    }
    char32_t value = lead & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if ((text[i + k] & 0xC0) != 0x80) {
            return lead;
        }
        value = (value << 6) | (text[i + k] & 0x3F);
    }
    i += extra;
    return value;
}

} // namespace

HDC qv::ui::served::GetDC(HWND window) {
    DeviceContext& context = qv::ui::takeContext();
    context.window = window;
    qv::ui::Window* target = qv::ui::findWindow(window);
    context.drawing = target && target->client;
    return reinterpret_cast<HDC>(&context);
}

int qv::ui::served::ReleaseDC(HWND, HDC dc) {
    DeviceContext* context = contextOf(dc);
    if (!context) {
        return 0;
    }
    if (qv::ui::Window* target = targetOf(*context); target && !context->drawn.isEmpty()) {
        qv::ui::showLater(*target, context->drawn);
    }
    qv::ui::releaseContext(*context);
    return 1;
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
    HDC dc = GetDC(window);
    if (paint) {
        RECT client{};
        GetClientRect(window, &client);
        *paint = PAINTSTRUCT{dc, FALSE, client};
    }
    return dc;
}

BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    return paint ? ReleaseDC(window, paint->hdc) : FALSE;
}

HFONT qv::ui::served::CreateFont(int height, int, int, int, int weight, BYTE italic, BYTE underline, BYTE strikeOut,
                                 BYTE, BYTE, BYTE, BYTE, BYTE, const char* faceName) {
    return (new qv::ui::Font(height, weight, italic, underline, strikeOut, faceName))->handle();
}

HGDIOBJ qv::ui::served::SelectObject(HDC dc, HGDIOBJ object) {
    DeviceContext* context = contextOf(dc);
    if (qv::ui::Bitmap* bitmap = qv::ui::bitmapOf(object); context && bitmap && context->memory) {
        return reinterpret_cast<HGDIOBJ>(std::exchange(context->bitmap, bitmap));
    }
    qv::ui::Font* font = qv::ui::Font::from(object);
    if (!context || !font) {
        return nullptr;
    }
    qv::ui::Font* previous = context->font ? context->font : &qv::ui::defaultFont();
    context->font = font;
    return previous->handle();
}

BOOL qv::ui::served::DeleteObject(HGDIOBJ object) {
    if (qv::ui::brushOf(object)) {
        return qv::ui::deleteBrush(object) ? TRUE : FALSE;
    }
    if (qv::ui::bitmapOf(object)) {
        return qv::ui::deleteBitmap(object) ? TRUE : FALSE;
    }
    qv::ui::Font* font = qv::ui::Font::from(object);
    if (!font || font == &qv::ui::defaultFont()) {
        return FALSE;
    }
    if (qv::ui::objectInUse(font)) {
        return FALSE; // still selected into a context
    }
    qv::ui::flushAllText(); // queued texts still draw with it
    qv::ui::forgetFont(font);
    delete font;
    return TRUE;
}

BOOL qv::ui::served::GetTextMetrics(HDC dc, TEXTMETRIC* metrics) {
    DeviceContext* context = contextOf(dc);
    if (!context || !metrics) {
        return FALSE;
    }
    *metrics = (context->font ? *context->font : qv::ui::defaultFont()).metrics();
    return TRUE;
}

COLORREF qv::ui::served::SetBkColor(HDC dc, COLORREF colour) {
    DeviceContext* context = contextOf(dc);
    if (!context) {
        return CLR_INVALID;
    }
    return std::exchange(context->background, colour);
}

COLORREF qv::ui::served::SetTextColor(HDC dc, COLORREF colour) {
    DeviceContext* context = contextOf(dc);
    if (!context) {
        return CLR_INVALID;
    }
    return std::exchange(context->text, colour);
}

int SetBkMode(HDC dc, int mode) {
    DeviceContext* context = contextOf(dc);
    if (!context || (mode != OPAQUE && mode != TRANSPARENT)) {
        return 0;
    }
    return std::exchange(context->backgroundMode, mode);
}

LONG qv::ui::served::TabbedTextOut(HDC dc, int x, int y, const char* string, int count, int tabCount,
                                   const int* tabStops, int tabOrigin) {
    DeviceContext* context = contextOf(dc);
    if (!context || !string) {
        return 0;
    }
    if (count < 0) {
        count = int(std::strlen(string));
    }
    return qv::ui::tabbedText(*context, x, y, std::string_view(string, std::size_t(count)),
                              {tabCount, tabStops, tabOrigin}, true);
}

DWORD qv::ui::served::GetTabbedTextExtent(HDC dc, const char* string, int count, int tabCount, const int* tabStops) {
    DeviceContext* context = contextOf(dc);
    if (!context || !string) {
        return 0;
    }
    if (count < 0) {
        count = int(std::strlen(string));
    }
    return DWORD(qv::ui::tabbedText(*context, 0, 0, std::string_view(string, std::size_t(count)),
                                    {tabCount, tabStops, 0}, false));
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    DeviceContext* context = contextOf(dc);
    const qv::ui::Brush* fill = qv::ui::brushOf(brush);
    if (!context || !rect || !fill) {
        return 0;
    }
    if (qv::ui::Window* target = targetOf(*context)) {
        const QRect area(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
        qv::ui::flushText(*target); // drawn in order with the texts before it
        QPainter(&qv::ui::surfaceOf(*target)).fillRect(area, fill->colour);
        context->drawn |= area;
    }
    return 1;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    DeviceContext* context = contextOf(dc);
    qv::ui::Window* target = context ? targetOf(*context) : nullptr;
    if (!target) {
        return CLR_INVALID;
    }
    qv::ui::flushText(*target);
    const QImage& surface = qv::ui::sizedSurface(*target);
    if (!surface.rect().contains(x, y)) {
        return CLR_INVALID;
    }
    return colourRefOf(surface.pixel(x, y));
}

int qv::ui::served::GetDeviceCaps(HDC, int index) {
    const QScreen* screen =
        qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::primaryScreen() : nullptr;
    switch (index) {
    case LOGPIXELSY:
        if (g_logPixelsY > 0) {
            return g_logPixelsY;
        }
        return screen ? qRound(screen->logicalDotsPerInchY()) : 96;
    case LOGPIXELSX:
        return screen ? qRound(screen->logicalDotsPerInchX()) : 96;
    case HORZRES:
        return screen ? screen->geometry().width() : 0;
    case VERTRES:
        return screen ? screen->geometry().height() : 0;
    case BITSPIXEL:
        if (g_bitsPixel > 0) {
            return g_bitsPixel;
        }
        return screen ? screen->depth() : 0;
    default:
        return 0;
    }
}

BOOL qv::ui::served::MessageBeep(UINT) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        QApplication::beep();
    }
    return TRUE;
}

namespace qv::ui {

LONG tabbedText(DeviceContext& context, int x, int y, std::string_view string, const TabStops& tabs, bool draw) {
    const int count = int(string.size());
    const Font& font = context.font ? *context.font : defaultFont();
    const TEXTMETRIC& metrics = font.metrics();
    const int spaceWidth = font.asciiAdvance(' ');
    Window* target = draw ? targetOf(context) : nullptr;
    // Without a surface the text is only measured; glyphs go to a scratch slot.
    static PendingText scratch;
    PendingText& text = target ? queueText(*target) : scratch;
    text.glyphs.clear();
    text.positions.clear();
    const auto* bytes = reinterpret_cast<const unsigned char*>(string.data());
    int pen = x;
    for (int i = 0; i < count;) {
        quint32 glyph = 0;
        int advance = 0;
        if (bytes[i] < 0x80) {
            const unsigned char c = bytes[i++];
            if (c == '\t') {
                pen = nextTabStop(pen, tabs.count, tabs.stops, tabs.origin, metrics.tmAveCharWidth, spaceWidth);
                continue;
            }
            advance = font.asciiAdvance(c);
            if (c == ' ') {
                pen += advance; // nothing to draw: blank lines cost only their fill
                continue;
            }
            glyph = font.asciiGlyph(c);
        } else {
            font.glyphFor(nextCharacter(bytes, count, i), glyph, advance);
        }
        text.glyphs.push_back(glyph);
        text.positions.emplace_back(pen - x, 0);
        pen += advance;
    }
    const int width = pen - x;
    const int height = metrics.tmHeight;
    if (target) {
        text.area = QRect(x, y, width, height);
        text.opaque = context.backgroundMode == OPAQUE && width > 0;
        text.background = colourOf(context.background);
        text.colour = colourOf(context.text);
        text.origin = QPointF(x, y + metrics.tmAscent);
        text.font = &font.raw();
        text.underline = font.underline();
        text.strikeOut = font.strikeOut();
        context.drawn |= text.area;
        settleText(*target); // it may move the text to another slot
    }
    return LONG((uint32_t(height & 0xFFFF) << 16) | uint32_t(width & 0xFFFF));
}

DeviceContext& takeContext() {
    auto& contexts = pool();
    DeviceContext* context = nullptr;
    for (const auto& pooled : contexts) {
        if (!pooled->inUse) {
            context = pooled.get();
            break;
        }
    }
    if (!context) {
        contexts.push_back(std::make_unique<DeviceContext>());
        context = contexts.back().get();
    }
    *context = DeviceContext{};
    context->inUse = true;
    return *context;
}

void releaseContext(DeviceContext& context) {
    context.inUse = false;
}

DeviceContext* contextOf(HDC dc) {
    auto* context = reinterpret_cast<DeviceContext*>(dc);
    for (const auto& pooled : pool()) {
        if (pooled.get() == context) {
            return context->inUse ? context : nullptr;
        }
    }
    return nullptr;
}

Window* targetOf(const DeviceContext& context) {
    Window* window = context.drawing ? findWindow(context.window) : nullptr;
    return window && window->client ? window : nullptr;
}

bool objectInUse(const void* object) {
    for (const auto& pooled : pool()) {
        if (pooled->inUse && (pooled->font == object || pooled->bitmap == object)) {
            return true;
        }
    }
    return false;
}

} // namespace qv::ui

void qv::gdi::setLogPixelsY(int dotsPerInch) {
    g_logPixelsY = dotsPerInch;
}

void qv::gdi::setBitsPixel(int bits) {
    g_bitsPixel = bits;
}
