#pragma once
// Drawing packed DIBs onto windows: a drawing context, a DIB stretched into a rectangle, and the
// palette, which on a true-colour display is the DIB's own colour table and so never changes colours.
#include <qvplatform/dib.h>
#include <qvplatform/gdi.h>

struct HDRAWDIB__;
using HDRAWDIB = HDRAWDIB__*;

inline constexpr UINT DDF_BACKGROUNDPAL = 0x0200;
// Palette messages: a window may realize its palette (WM_QUERYNEWPALETTE, returning TRUE when colours
// changed), and another window's palette changed (WM_PALETTECHANGED, wParam = that window).
inline constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
inline constexpr UINT WM_PALETTECHANGED = 0x0311;

// nullptr when drawing is not available.
HDRAWDIB DrawDibOpen();
BOOL DrawDibClose(HDRAWDIB drawDib);
// Draws the source rectangle of the DIB stretched into the destination one. header and bits must
// point into global memory blocks (memory.h): nothing past a block's end is read. A source width or
// height below 0 takes the whole picture, a destination one the source's. FALSE when the DIB is
// damaged or of a format that is not drawn (dib.h).
BOOL DrawDibDraw(HDRAWDIB drawDib, HDC dc, int xDst, int yDst, int dxDst, int dyDst, const BITMAPINFOHEADER* header,
                 const void* bits, int xSrc, int ySrc, int dxSrc, int dySrc, UINT flags);
// The number of colours that changed: always 0 on a true-colour display.
UINT DrawDibRealize(HDRAWDIB drawDib, HDC dc, BOOL background);

namespace qv::gdi {

// Test seam: whether DrawDibOpen succeeds (it does unless told otherwise).
void setDrawDibAvailable(bool available);

} // namespace qv::gdi
