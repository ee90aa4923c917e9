// The DIB decoder: every format it draws, pixel by pixel, in both row orders; everything it must
// refuse without reading outside the bytes; and the memory blocks DrawDib finds its bounds in.
#include "support/bitmap_files.h"

#include <qvplatform/dib.h>
#include <qvplatform/memory.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

using qvtest::DibPicture;

std::span<const std::byte> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::byte*>(text.data()), text.size()};
}

std::optional<QImage> decoded(const DibPicture& picture) {
    const std::string packed = qvtest::packedDib(picture);
    return qv::dib::decodePacked(bytesOf(packed));
}

const std::vector<uint32_t> kSixteenColours = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                               0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                               0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

std::vector<uint32_t> greys(int count) {
    std::vector<uint32_t> table;
    for (int i = 0; i < count; ++i) {
        const uint32_t level = uint32_t(i * 255 / (count - 1));
        table.push_back(level << 16 | (255 - level) << 8 | (i * 37 % 256));
    }
    return table;
}

struct Format {
    const char* name;
    DibPicture picture;
    std::function<QRgb(int x, int y)> expected;
};

// An indexed picture: index (x + 2y) modulo the table; odd widths exercise the row padding.
Format indexed(const char* name, uint16_t bitCount, int32_t height, uint32_t headerSize = 40) {
    const std::vector<uint32_t> table = bitCount == 4 ? kSixteenColours : greys(1 << bitCount);
    DibPicture picture;
    picture.width = 7;
    picture.height = height;
    picture.bitCount = bitCount;
    picture.palette = table;
    picture.headerSize = headerSize;
    picture.pixel = [n = table.size()](int x, int y) { return uint32_t((x + 2 * y) % n); };
    return {name, picture, [table](int x, int y) { return QRgb(0xFF000000 | table[(x + 2 * y) % table.size()]); }};
}

Format direct(const char* name, uint16_t bitCount, int32_t height, uint32_t compression = 0,
              std::vector<uint32_t> masks = {}) {
    DibPicture picture;
    picture.width = 5;
    picture.height = height;
    picture.bitCount = bitCount;
    picture.compression = compression;
    picture.masks = std::move(masks);
    const auto colour = [](int x, int y) {
        return uint32_t(x * 50) << 16 | uint32_t(y * 60) << 8 | uint32_t(x * y * 8);
    };
    if (bitCount == 16 && compression == 0) {
        // 5-5-5: eight steps per channel widen back to their 8-bit values exactly at 0 and 31.
        picture.pixel = [](int x, int y) { return uint32_t((x * 7) << 10 | (y * 10) << 5 | (x + y)); };
        return {name, picture,
                [](int x, int y) { return qRgb(x * 7 * 255 / 31, y * 10 * 255 / 31, (x + y) * 255 / 31); }};
    }
    if (bitCount == 16) {
        // 5-6-5 masks.
        picture.pixel = [](int x, int y) { return uint32_t((x * 7) << 11 | (y * 20) << 5 | (x + y)); };
        return {name, picture,
                [](int x, int y) { return qRgb(x * 7 * 255 / 31, y * 20 * 255 / 63, (x + y) * 255 / 31); }};
    }
    if (bitCount == 32 && compression == 3) {
        // Red in the low byte, blue in the third: the masks decide, not the byte order.
        picture.pixel = [colour](int x, int y) {
            const uint32_t c = colour(x, y);
            return (c >> 16 & 0xFF) | (c & 0xFF00) | (c & 0xFF) << 16 | 0xAA000000;
        };
    } else {
        picture.pixel = [colour, bitCount](int x, int y) { return colour(x, y) | (bitCount == 32 ? 0x55000000u : 0); };
    }
    return {name, picture, [colour](int x, int y) { return QRgb(0xFF000000 | colour(x, y)); }};
}

void PrintTo(const Format& format, std::ostream* out) {
    *out << format.name;
}

class DibFormats : public testing::TestWithParam<Format> {};

TEST_P(DibFormats, EveryPixelHasItsColour) {
    const Format& format = GetParam();
    const std::optional<QImage> image = decoded(format.picture);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width(), format.picture.width);
    ASSERT_EQ(image->height(), std::abs(format.picture.height));
    for (int y = 0; y < image->height(); ++y) {
        for (int x = 0; x < image->width(); ++x) {
            ASSERT_EQ(image->pixel(x, y), format.expected(x, y)) << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Decoder, DibFormats,
                         testing::Values(indexed("OneBitBottomUp", 1, 3), indexed("OneBitTopDown", 1, -3),
                                         indexed("FourBits", 4, 5), indexed("FourBitsTopDown", 4, -5),
                                         indexed("EightBits", 8, 40), indexed("EightBitsTopDown", 8, -2),
                                         indexed("EightBitsCoreHeader", 8, 3, 12),
                                         indexed("EightBitsV5Header", 8, 3, 124), direct("SixteenBits555", 16, 4),
                                         direct("SixteenBits565", 16, -4, 3, {0xF800, 0x07E0, 0x001F}),
                                         direct("TwentyFourBits", 24, 3), direct("TwentyFourBitsTopDown", 24, -3),
                                         direct("ThirtyTwoBits", 32, 3), direct("ThirtyTwoBitsTopDown", 32, -3),
                                         direct("ThirtyTwoBitFields", 32, 3, 3, {0x000000FF, 0x0000FF00, 0x00FF0000})),
                         [](const testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

TEST(DibDecoder, IndexBeyondTheColourTableIsBlack) {
    DibPicture picture;
    picture.width = 2;
    picture.height = 1;
    picture.bitCount = 8;
    picture.colourCount = 2;
    picture.palette = {0x112233, 0x445566};
    picture.pixel = [](int x, int) { return x == 0 ? 1u : 200u; };
    const std::optional<QImage> image = decoded(picture);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixel(0, 0), 0xFF445566u);
    EXPECT_EQ(image->pixel(1, 0), 0xFF000000u);
}

// Damaged or foreign DIBs: each changes one thing of a good 8-bit picture.
struct Damage {
    const char* name;
    std::function<void(DibPicture&)> change;
    std::function<void(std::string&)> cut; // applied to the packed bytes afterwards
};

DibPicture goodPicture() {
    return indexed("", 8, 4).picture;
}

class DamagedDib : public testing::TestWithParam<Damage> {};

TEST_P(DamagedDib, GivesNothingAndReadsOnlyItsBytes) {
    DibPicture picture = goodPicture();
    GetParam().change(picture);
    std::string packed = qvtest::packedDib(picture);
    GetParam().cut(packed);
    // An exact-length copy, so that a read past the end is a read past an allocation.
    const auto* bytes = reinterpret_cast<const std::byte*>(packed.data());
    const std::vector<std::byte> exact(bytes, bytes + packed.size());
    EXPECT_FALSE(qv::dib::decodePacked(exact));
}

void PrintTo(const Damage& damage, std::ostream* out) {
    *out << damage.name;
}

void setLong(std::string& bytes, std::size_t at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

const auto kNoChange = [](DibPicture&) {};
const auto kNoCut = [](std::string&) {};

INSTANTIATE_TEST_SUITE_P(
    Decoder, DamagedDib,
    testing::Values(Damage{"Empty", kNoChange, [](std::string& b) { b.clear(); }},
                    Damage{"ThreeBytes", kNoChange, [](std::string& b) { b.resize(3); }},
                    Damage{"HeaderCut", kNoChange, [](std::string& b) { b.resize(39); }},
                    Damage{"HeaderSizeBeyondTheBytes", kNoChange,
                           [](std::string& b) { b[0] = char(0xFF), b[1] = char(0xFF); }},
                    Damage{"HeaderSizeTooSmall", [](DibPicture& p) { p.headerSize = 16; }, kNoCut},
                    Damage{"LastRowShortByOneByte", kNoChange, [](std::string& b) { b.pop_back(); }},
                    Damage{"ColourTableCut", kNoChange, [](std::string& b) { b.resize(40 + 255 * 4); }},
                    Damage{"ColourCountBeyondTheBytes", [](DibPicture& p) { p.colourCount = 257; }, kNoCut},
                    Damage{"ColourCountThatOverflows", [](DibPicture& p) { p.colourCount = 0xFFFFFFFF; }, kNoCut},
                    Damage{"WidthZero", [](DibPicture& p) { p.width = 0; }, kNoCut},
                    Damage{"WidthNegative", [](DibPicture& p) { p.width = -7; }, kNoCut},
                    Damage{"HeightZero", [](DibPicture& p) { p.height = 0; }, kNoCut},
                    Damage{"WidthThatOverflowsTheRow", kNoChange, [](std::string& b) { setLong(b, 4, INT_MAX); }},
                    Damage{"WidthBeyondTheLargestSide", kNoChange, [](std::string& b) { setLong(b, 4, 0x8000); }},
                    Damage{"HeightThatOverflows", kNoChange, [](std::string& b) { setLong(b, 8, INT_MIN); }},
                    Damage{"HeightThatOverflowsTopDown", kNoChange, [](std::string& b) { setLong(b, 8, INT_MIN + 1); }},
                    Damage{"TwoPlanes", [](DibPicture& p) { p.planes = 2; }, kNoCut},
                    Damage{"TwoBitsPerPixel", [](DibPicture& p) { p.bitCount = 2; }, kNoCut},
                    Damage{"RunLengthEncoded", [](DibPicture& p) { p.compression = 1; }, kNoCut},
                    Damage{"BitFieldsOnEightBits", [](DibPicture& p) { p.compression = 3; }, kNoCut}),
    [](const testing::TestParamInfo<Damage>& info) { return std::string(info.param.name); });

TEST(DibDecoder, CompletenessIsAboutLengthsNotFormats) {
    const std::string good = qvtest::packedDib(goodPicture());
    EXPECT_TRUE(qv::dib::isComplete(bytesOf(good)));
    EXPECT_FALSE(qv::dib::isComplete(bytesOf(good.substr(0, good.size() - 1))));
    DibPicture compressed = goodPicture();
    compressed.compression = 1;
    compressed.sizeImage = 10;
    const std::string rle = qvtest::packedDib(compressed);
    EXPECT_TRUE(qv::dib::isComplete(bytesOf(rle)));
    EXPECT_FALSE(qv::dib::decodePacked(bytesOf(rle)));
    compressed.sizeImage = 0x7FFFFFFF;
    EXPECT_FALSE(qv::dib::isComplete(bytesOf(qvtest::packedDib(compressed))));
}

TEST(GlobalMemory, BlocksAreZeroFilledAndKnowTheirEnd) {
    HGLOBAL block = GlobalAlloc(GHND, 64);
    ASSERT_TRUE(block);
    EXPECT_EQ(GlobalSize(block), 64u);
    auto* bytes = static_cast<std::byte*>(GlobalLock(block));
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::count(bytes, bytes + 64, std::byte{0}), 64);
    EXPECT_EQ(qv::memory::restOfBlock(bytes + 10).size(), 54u);
    EXPECT_EQ(qv::memory::restOfBlock(bytes + 10).data(), bytes + 10);
    EXPECT_TRUE(qv::memory::restOfBlock(bytes + 64).empty());
    int elsewhere = 0;
    EXPECT_TRUE(qv::memory::restOfBlock(&elsewhere).empty());
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_EQ(GlobalFree(block), nullptr);
    EXPECT_TRUE(qv::memory::restOfBlock(bytes + 10).empty());
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
}

} // namespace
