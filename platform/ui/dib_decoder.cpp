// Packed DIBs into pictures: every length and offset is checked against the bytes given before a byte
// is read, in 64-bit arithmetic so that no header field can wrap a sum.
#include <qvplatform/dib.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <vector>

namespace qv::dib {
namespace {

constexpr DWORD kCoreHeaderSize = 12;
constexpr DWORD kInfoHeaderSize = 40;
// From this size on the colour masks are part of the header itself.
constexpr DWORD kMasksInHeaderSize = 52;

uint32_t read16(std::span<const std::byte> bytes, std::size_t at) {
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8;
}

uint32_t read32(std::span<const std::byte> bytes, std::size_t at) {
    return read16(bytes, at) | read16(bytes, at + 2) << 16;
}

bool isCore(std::span<const std::byte> info) {
    return read32(info, 0) == kCoreHeaderSize;
}

// Bytes of the colour masks that follow a 40-byte header.
uint64_t maskBytes(const BITMAPINFOHEADER& header) {
    return header.biCompression == BI_BITFIELDS && header.biSize < kMasksInHeaderSize ? 12 : 0;
}

uint64_t colourCount(const BITMAPINFOHEADER& header) {
    if (header.biClrUsed != 0) {
        return header.biClrUsed;
    }
    return header.biBitCount <= 8 ? uint64_t(1) << header.biBitCount : 0;
}

// One colour channel of a pixel value, widened to 8 bits.
struct Channel {
    uint32_t mask;
    int shift;
    uint64_t maximum;

    explicit Channel(uint32_t channelMask)
        : mask(channelMask), shift(channelMask ? std::countr_zero(channelMask) : 0),
          maximum(channelMask ? (uint64_t(1) << std::bit_width(channelMask >> shift)) - 1 : 0) {}

    int of(uint32_t pixel) const {
        const uint64_t value = (pixel & mask) >> shift;
        // Eight-bit channels, the common case, need no scaling.
        return maximum == 255 ? int(value) : maximum ? int(value * 255 / maximum) : 0;
    }
};

struct Masks {
    Channel red, green, blue;
};

Masks masksOf(const BITMAPINFOHEADER& header, std::span<const std::byte> info) {
    if (header.biCompression == BI_BITFIELDS) {
        const std::size_t at = kInfoHeaderSize;
        return {Channel(read32(info, at)), Channel(read32(info, at + 4)), Channel(read32(info, at + 8))};
    }
    if (header.biBitCount == 16) {
        return {Channel(0x7C00), Channel(0x03E0), Channel(0x001F)};
    }
    return {Channel(0xFF0000), Channel(0x00FF00), Channel(0x0000FF)};
}

bool uncompressed(const BITMAPINFOHEADER& header) {
    return header.biCompression == BI_RGB || header.biCompression == BI_BITFIELDS;
}

uint64_t rowBytes(const BITMAPINFOHEADER& header) {
    return (uint64_t(uint32_t(header.biWidth)) * header.biBitCount + 31) / 32 * 4;
}

uint64_t rowCount(const BITMAPINFOHEADER& header) {
    return uint64_t(std::abs(int64_t(header.biHeight)));
}

bool drawable(const BITMAPINFOHEADER& header) {
    if (header.biPlanes != 1 || header.biWidth < 1 || header.biWidth > kMaxSide || header.biHeight == 0 ||
        header.biHeight < -kMaxSide || header.biHeight > kMaxSide) {
        return false;
    }
    switch (header.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        return header.biCompression == BI_RGB;
    case 16:
    case 32:
        return uncompressed(header);
    default:
        return false;
    }
}

std::vector<QRgb> colourTable(const BITMAPINFOHEADER& header, std::span<const std::byte> info, bool core) {
    const std::size_t entrySize = core ? 3 : 4;
    const std::size_t start = header.biSize + std::size_t(maskBytes(header));
    std::vector<QRgb> table(std::size_t(colourCount(header)));
    for (std::size_t index = 0; index < table.size(); ++index) {
        const std::size_t at = start + index * entrySize;
        table[index] = qRgb(int(info[at + 2]), int(info[at + 1]), int(info[at]));
    }
    return table;
}

void decodeRow(const BITMAPINFOHEADER& header, std::span<const std::byte> row, const std::vector<QRgb>& table,
               const Masks& masks, QRgb* out) {
    const int width = header.biWidth;
    const int depth = header.biBitCount;
    for (int x = 0; x < width; ++x) {
        if (depth <= 8) {
            const std::size_t bit = std::size_t(x) * depth;
            const unsigned value = unsigned(row[bit / 8]) >> (8 - depth - bit % 8) & ((1u << depth) - 1);
            out[x] = value < table.size() ? table[value] : qRgb(0, 0, 0);
        } else if (depth == 24) {
            const std::size_t at = std::size_t(x) * 3;
            out[x] = qRgb(int(row[at + 2]), int(row[at + 1]), int(row[at]));
        } else {
            const uint32_t pixel = depth == 16 ? read16(row, std::size_t(x) * 2) : read32(row, std::size_t(x) * 4);
            out[x] = qRgb(masks.red.of(pixel), masks.green.of(pixel), masks.blue.of(pixel));
        }
    }
}

} // namespace

std::optional<BITMAPINFOHEADER> readHeader(std::span<const std::byte> info) {
    if (info.size() < 4) {
        return std::nullopt;
    }
    const DWORD size = read32(info, 0);
    if (size == kCoreHeaderSize && info.size() >= kCoreHeaderSize) {
        return BITMAPINFOHEADER{size,
                                LONG(read16(info, 4)),
                                LONG(read16(info, 6)),
                                WORD(read16(info, 8)),
                                WORD(read16(info, 10)),
                                BI_RGB,
                                0,
                                0,
                                0,
                                0,
                                0};
    }
    if (size < kInfoHeaderSize || size > info.size()) {
        return std::nullopt;
    }
    return BITMAPINFOHEADER{size,
                            LONG(read32(info, 4)),
                            LONG(read32(info, 8)),
                            WORD(read16(info, 12)),
                            WORD(read16(info, 14)),
                            read32(info, 16),
                            read32(info, 20),
                            LONG(read32(info, 24)),
                            LONG(read32(info, 28)),
                            read32(info, 32),
                            read32(info, 36)};
}

std::optional<std::size_t> bitsOffset(std::span<const std::byte> packed) {
    const std::optional<BITMAPINFOHEADER> header = readHeader(packed);
    if (!header) {
        return std::nullopt;
    }
    const uint64_t entrySize = isCore(packed) ? 3 : 4;
    const uint64_t offset = uint64_t(header->biSize) + maskBytes(*header) + colourCount(*header) * entrySize;
    if (offset > packed.size()) {
        return std::nullopt;
    }
    return std::size_t(offset);
}

bool isComplete(std::span<const std::byte> packed) {
    const std::optional<BITMAPINFOHEADER> header = readHeader(packed);
    const std::optional<std::size_t> offset = bitsOffset(packed);
    if (!header || !offset) {
        return false;
    }
    const uint64_t rest = packed.size() - *offset;
    if (!uncompressed(*header)) {
        return header->biSizeImage <= rest;
    }
    return header->biWidth > 0 && header->biHeight != 0 && rowBytes(*header) * rowCount(*header) <= rest;
}

std::optional<QImage> decode(std::span<const std::byte> info, std::span<const std::byte> bits) {
    const std::optional<BITMAPINFOHEADER> header = readHeader(info);
    // The colour table must lie inside info: bitsOffset of info alone says so.
    if (!header || !drawable(*header) || !bitsOffset(info)) {
        return std::nullopt;
    }
    const uint64_t stride = rowBytes(*header);
    const bool topDown = header->biHeight < 0;
    const int height = int(rowCount(*header));
    if (stride * uint64_t(height) > bits.size()) {
        return std::nullopt;
    }
    QImage image(header->biWidth, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return std::nullopt;
    }
    const std::vector<QRgb> table = colourTable(*header, info, isCore(info));
    const Masks masks = masksOf(*header, info);
    for (int row = 0; row < height; ++row) {
        const auto rowBytes = bits.subspan(std::size_t(stride) * row, std::size_t(stride));
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(topDown ? row : height - 1 - row));
        decodeRow(*header, rowBytes, table, masks, out);
    }
    return image;
}

std::optional<QImage> decodePacked(std::span<const std::byte> packed) {
    const std::optional<std::size_t> offset = bitsOffset(packed);
    if (!offset) {
        return std::nullopt;
    }
    return decode(packed.first(*offset), packed.subspan(*offset));
}

} // namespace qv::dib
