// DrawDib onto a window: a picture stretched into a rectangle, and FALSE for what is not drawn, for a
// DIB outside a memory block and for a closed context.
#include "support/bitmap_files.h"

#include <qvplatform/drawdib.h>
#include <qvplatform/memory.h>

#include "support/dialog_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstring>

namespace {

// A 2 x 2 picture, 24 bits, top row red and green, bottom row blue and white.
qvtest::DibPicture fourColours() {
    qvtest::DibPicture picture;
    picture.width = 2;
    picture.height = 2;
    picture.pixel = [](int x, int y) {
        static const uint32_t colours[2][2] = {{0xFF0000, 0x00FF00}, {0x0000FF, 0xFFFFFF}};
        return colours[y][x];
    };
    return picture;
}

class DrawDibTest : public testing::Test {
protected:
    void SetUp() override {
        qvtest::application();
        m_window = qv::gdi::createPlainWindow("DrawDib", 40, 40);
        m_drawDib = DrawDibOpen();
        ASSERT_TRUE(m_drawDib);
    }
    void TearDown() override {
        DrawDibClose(m_drawDib);
        for (HGLOBAL block : m_blocks) {
            GlobalFree(block);
        }
        DestroyWindow(m_window);
    }

    // The packed DIB in a memory block; its header's address.
    const BITMAPINFOHEADER* inBlock(const std::string& packed) {
        HGLOBAL block = GlobalAlloc(GHND, packed.size());
        m_blocks.push_back(block);
        void* bytes = GlobalLock(block);
        std::memcpy(bytes, packed.data(), packed.size());
        return static_cast<const BITMAPINFOHEADER*>(bytes);
    }
    const void* bitsOf(const BITMAPINFOHEADER* header, const std::string& packed) {
        const auto offset = qv::dib::bitsOffset({reinterpret_cast<const std::byte*>(packed.data()), packed.size()});
        return reinterpret_cast<const char*>(header) + offset.value_or(0);
    }
    BOOL draw(const BITMAPINFOHEADER* header, const void* bits, int width, int height) {
        HDC dc = GetDC(m_window);
        const BOOL drawn =
            DrawDibDraw(m_drawDib, dc, 0, 0, width, height, header, bits, 0, 0, -1, -1, DDF_BACKGROUNDPAL);
        ReleaseDC(m_window, dc);
        return drawn;
    }
    COLORREF pixel(int x, int y) {
        HDC dc = GetDC(m_window);
        const COLORREF colour = GetPixel(dc, x, y);
        ReleaseDC(m_window, dc);
        return colour;
    }

    HWND m_window = nullptr;
    HDRAWDIB m_drawDib = nullptr;
    std::vector<HGLOBAL> m_blocks;
};

TEST_F(DrawDibTest, PictureIsStretchedIntoTheRectangle) {
    const std::string packed = qvtest::packedDib(fourColours());
    const BITMAPINFOHEADER* header = inBlock(packed);
    ASSERT_TRUE(draw(header, bitsOf(header, packed), 40, 40));
    EXPECT_EQ(pixel(5, 5), RGB(255, 0, 0));
    EXPECT_EQ(pixel(35, 5), RGB(0, 255, 0));
    EXPECT_EQ(pixel(5, 35), RGB(0, 0, 255));
    EXPECT_EQ(pixel(35, 35), RGB(255, 255, 255));
}

TEST_F(DrawDibTest, WhatCannotBeDrawnGivesFalse) {
    qvtest::DibPicture compressed = fourColours();
    compressed.compression = 1;
    const std::string rle = qvtest::packedDib(compressed);
    const BITMAPINFOHEADER* header = inBlock(rle);
    EXPECT_FALSE(draw(header, bitsOf(header, rle), 40, 40));

    // The rows reach past the block's end.
    const std::string packed = qvtest::packedDib(fourColours());
    const BITMAPINFOHEADER* cut = inBlock(packed.substr(0, packed.size() - 1));
    EXPECT_FALSE(draw(cut, bitsOf(cut, packed), 40, 40));

    // A DIB that is not in a memory block has no known end.
    EXPECT_FALSE(draw(reinterpret_cast<const BITMAPINFOHEADER*>(packed.data()), packed.data() + 40, 40, 40));
}

TEST_F(DrawDibTest, ClosedOrUnavailableContextDrawsNothing) {
    const std::string packed = qvtest::packedDib(fourColours());
    const BITMAPINFOHEADER* header = inBlock(packed);
    EXPECT_TRUE(DrawDibClose(m_drawDib));
    EXPECT_FALSE(draw(header, bitsOf(header, packed), 40, 40));
    EXPECT_FALSE(DrawDibClose(m_drawDib));
    qv::gdi::setDrawDibAvailable(false);
    EXPECT_EQ(DrawDibOpen(), nullptr);
    qv::gdi::setDrawDibAvailable(true);
    m_drawDib = DrawDibOpen();
    EXPECT_TRUE(m_drawDib);
    EXPECT_EQ(DrawDibRealize(m_drawDib, nullptr, FALSE), 0u);
}

} // namespace
