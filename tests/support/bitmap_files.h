#pragma once
// Bitmap files built by hand for the tests: a packed DIB (header, masks, colour table, rows) and the
// 14-byte file header in front of it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qvtest {

struct DibPicture {
    int32_t width = 4;
    int32_t height = 3; // negative: rows stored top-down
    uint16_t bitCount = 24;
    uint32_t compression = 0;
    std::vector<uint32_t> palette;       // 0xRRGGBB
    std::vector<uint32_t> masks;         // red, green, blue for BI_BITFIELDS
    std::optional<uint32_t> colourCount; // biClrUsed; default 0
    uint32_t headerSize = 40;            // 12 for the core header
    uint16_t planes = 1;
    uint32_t sizeImage = 0;
    // The stored value of the pixel at x, y (y from the top): a colour index, a raw 16- or 32-bit value,
    // or 0xRRGGBB for 24 bits.
    std::function<uint32_t(int x, int y)> pixel = [](int, int) { return 0u; };
};

std::string packedDib(const DibPicture& picture);
// "BM", the file size, two reserved words and a zero offset of the rows (unused here), then packed.
std::string bitmapFile(const std::string& packed);
inline std::string bitmapFile(const DibPicture& picture) {
    return bitmapFile(packedDib(picture));
}

} // namespace qvtest
