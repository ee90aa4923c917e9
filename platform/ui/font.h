#pragma once
// A font object of CreateFont: the Qt font, its raw form for fast glyph drawing, and its metrics.
#include <qvplatform/gdi.h>

#include <QFont>
#include <QRawFont>

#include <array>

namespace qv::ui {

class Font {
public:
    // height < 0: character height in pixels; > 0: cell height; 0: the default size.
    Font(int height, int weight, bool italic, bool underline, bool strikeOut, const char* faceName);

    const QRawFont& raw() const { return m_raw; }
    const TEXTMETRIC& metrics() const { return m_metrics; }
    bool underline() const { return m_underline; }
    bool strikeOut() const { return m_strikeOut; }

    // Glyph and whole-pixel advance of a 7-bit character, looked up once at creation.
    quint32 asciiGlyph(unsigned char c) const { return m_asciiGlyphs[c]; }
    int asciiAdvance(unsigned char c) const { return m_asciiAdvances[c]; }
    // The same for any character (slower).
    void glyphFor(char32_t character, quint32& glyph, int& advance) const;

    static bool isFont(HGDIOBJ object);
    static Font* from(HGDIOBJ object) { return isFont(object) ? reinterpret_cast<Font*>(object) : nullptr; }
    HGDIOBJ handle() { return reinterpret_cast<HGDIOBJ>(this); }

private:
    QRawFont m_raw;
    TEXTMETRIC m_metrics{};
    bool m_underline;
    bool m_strikeOut;
    std::array<quint32, 128> m_asciiGlyphs{};
    std::array<int, 128> m_asciiAdvances{};
};

// The Qt font of a face name at a pixel height ("MS Sans Serif" is the desktop's sans-serif).
QFont qtFont(const char* faceName, int pixelSize);
// The font a device context starts with.
Font& defaultFont();
// Font objects alive (created and not deleted), for handle checks.
void forgetFont(Font* font);

} // namespace qv::ui
