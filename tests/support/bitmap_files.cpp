#include "support/bitmap_files.h"

#include <cstdlib>

namespace qvtest {
namespace {

void put16(std::string& bytes, uint32_t value) {
    bytes += char(value & 0xFF);
    bytes += char((value >> 8) & 0xFF);
}

void put32(std::string& bytes, uint32_t value) {
    put16(bytes, value & 0xFFFF);
    put16(bytes, value >> 16);
}

std::string row(const DibPicture& picture, int y) {
    std::string bytes;
    unsigned pending = 0;
    int pendingBits = 0;
    for (int x = 0; x < picture.width; ++x) {
        const uint32_t value = picture.pixel(x, y);
        switch (picture.bitCount) {
        case 16:
            put16(bytes, value);
            break;
        case 24:
            bytes += char(value & 0xFF);
            bytes += char((value >> 8) & 0xFF);
            bytes += char((value >> 16) & 0xFF);
            break;
        case 32:
            put32(bytes, value);
            break;
        default:
            pending = pending << picture.bitCount | value;
            pendingBits += picture.bitCount;
            if (pendingBits == 8) {
                bytes += char(pending);
                pending = 0;
                pendingBits = 0;
            }
        }
    }
    if (pendingBits > 0) {
        bytes += char(pending << (8 - pendingBits));
    }
    bytes.resize((bytes.size() + 3) / 4 * 4, '\0');
    return bytes;
}

} // namespace

std::string packedDib(const DibPicture& picture) {
    std::string bytes;
    put32(bytes, picture.headerSize);
    if (picture.headerSize == 12) {
        put16(bytes, uint32_t(picture.width));
        put16(bytes, uint32_t(picture.height));
        put16(bytes, picture.planes);
        put16(bytes, picture.bitCount);
    } else {
        put32(bytes, uint32_t(picture.width));
        put32(bytes, uint32_t(picture.height));
        put16(bytes, picture.planes);
        put16(bytes, picture.bitCount);
        put32(bytes, picture.compression);
        put32(bytes, picture.sizeImage);
        put32(bytes, 2835);
        put32(bytes, 2835);
        put32(bytes, picture.colourCount.value_or(0));
        put32(bytes, 0);
        bytes.resize(picture.headerSize, '\0');
    }
    for (const uint32_t mask : picture.masks) {
        put32(bytes, mask);
    }
    for (const uint32_t colour : picture.palette) {
        bytes += char(colour & 0xFF);
        bytes += char((colour >> 8) & 0xFF);
        bytes += char((colour >> 16) & 0xFF);
        if (picture.headerSize != 12) {
            bytes += '\0';
        }
    }
    const int rows = std::abs(picture.height);
    for (int stored = 0; stored < rows; ++stored) {
        bytes += row(picture, picture.height < 0 ? stored : rows - 1 - stored);
    }
    return bytes;
}

std::string bitmapFile(const std::string& packed) {
    std::string bytes = "BM";
    put32(bytes, uint32_t(packed.size() + 14));
    put32(bytes, 0);
    put32(bytes, 0);
    return bytes + packed;
}

} // namespace qvtest
