#pragma once
// Device-independent bitmaps: the packed form of a bitmap file without its 14-byte file header
// (BITMAPINFOHEADER, colour masks, colour table, pixel rows), decoded into a picture. Nothing is read
// outside the bytes given; anything that does not fit them, or a format not drawn here, gives nothing.
#include <qvplatform/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include <QImage>

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight; // negative: the rows run top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_BITFIELDS = 3;

namespace qv::dib {

// The largest width or height drawn: the window is fitted to the low 16 bits of each.
inline constexpr int32_t kMaxSide = 0x7FFF;

// The header at the start of info (a 12-byte core header is widened); nothing when info is too short
// for the size the header gives itself.
std::optional<BITMAPINFOHEADER> readHeader(std::span<const std::byte> info);

// Where the pixel rows of a packed DIB begin: after the header, the colour masks and the colour
// table. Nothing when that lies beyond the bytes given.
std::optional<std::size_t> bitsOffset(std::span<const std::byte> packed);

// Whether everything the header describes lies inside packed: header, masks, colour table and, for
// rows that are not compressed, every row (for compressed ones biSizeImage bytes). Also true for a
// DIB of a format that is not drawn here.
bool isComplete(std::span<const std::byte> packed);

// 1, 4 and 8 bits per pixel through the colour table, 16 and 32 with BI_RGB or BI_BITFIELDS, 24 with
// BI_RGB; rows bottom-up or top-down. info holds the header and colour table, bits the rows.
std::optional<QImage> decode(std::span<const std::byte> info, std::span<const std::byte> bits);
// The same for a packed DIB whose rows follow its colour table.
std::optional<QImage> decodePacked(std::span<const std::byte> packed);

} // namespace qv::dib
