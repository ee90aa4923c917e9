// The picture viewer offscreen: its window, the pictures it shows pixel by pixel, every file it refuses
// with its message, the grey fallback, hiding by click and close, and files dropped on it.
#include "viewer/image_wnd.h"

#include "support/bitmap_files.h"
#include "ui/app_offscreen.h"

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <climits>
#include <cstring>

namespace {

using qvtest::DibPicture;

constexpr COLORREF kGrey = RGB(162, 162, 162);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// Four cells side by side and two rows: eight distinct colours.
const uint32_t kCells[2][4] = {{0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, {0x000000, 0xFFFF00, 0x00FFFF, 0xFF00FF}};

COLORREF cellColour(int x, int y) {
    const uint32_t rgb = kCells[y][x];
    return RGB(rgb >> 16, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The eight colours as a picture of the given depth; indexed depths carry them in their colour table
// (1 bit: two colours, the top row of the first two cells repeated).
DibPicture cells(uint16_t bitCount, int32_t height = 2) {
    DibPicture picture;
    picture.width = 4;
    picture.height = height;
    picture.bitCount = bitCount;
    if (bitCount <= 8) {
        picture.palette = {kCells[0][0], kCells[0][1], kCells[0][2], kCells[0][3],
                           kCells[1][0], kCells[1][1], kCells[1][2], kCells[1][3]};
        picture.palette.resize(std::size_t(1) << bitCount, 0);
        picture.pixel = [bitCount](int x, int y) { return bitCount == 1 ? uint32_t(x % 2) : uint32_t(y * 4 + x); };
    } else {
        picture.pixel = [](int x, int y) { return kCells[y][x]; };
    }
    return picture;
}

class ImageViewer : public qvtest::OffscreenAppTest {
protected:
    void SetUp() override {
        OffscreenAppTest::SetUp();
        m_viewer = new CImageWnd;
    }
    void TearDown() override {
        delete m_viewer;
        qv::gdi::setDrawDibAvailable(true);
        OffscreenAppTest::TearDown();
    }

    // Loads as a picture event does, then repaints at once.
    BOOL load(const std::string& path) {
        const BOOL loaded = m_viewer->LoadPicture(path);
        m_viewer->Invalidate(TRUE);
        m_viewer->UpdateWindow();
        return loaded;
    }
    COLORREF pixel(int x, int y) {
        HDC dc = m_viewer->GetDC();
        const COLORREF colour = GetPixel(dc, x, y);
        m_viewer->ReleaseDC(dc);
        return colour;
    }
    // The colour in the middle of cell x, y of a 4 x 2 picture stretched over the client area.
    COLORREF cell(int x, int y) {
        RECT client{};
        m_viewer->GetClientRect(&client);
        return pixel((2 * x + 1) * client.right / 8, (2 * y + 1) * client.bottom / 4);
    }
    COLORREF centre() {
        RECT client{};
        m_viewer->GetClientRect(&client);
        return pixel(client.right / 2, client.bottom / 2);
    }
    RECT windowRect() {
        RECT rect{};
        m_viewer->GetWindowRect(&rect);
        return rect;
    }

    CImageWnd* m_viewer = nullptr;
};

TEST_F(ImageViewer, OpensCentredEmptyAndBlackWithTheHandCursor) {
    const RECT rect = windowRect();
    EXPECT_TRUE(m_viewer->IsWindowVisible());
    EXPECT_EQ(rect.right - rect.left, 320);
    EXPECT_EQ(rect.bottom - rect.top, 240);
    EXPECT_EQ(rect.left % 8, 0);
    EXPECT_EQ(m_viewer->GetWindowText(), "");
    EXPECT_EQ(m_viewer->Picture(), nullptr);
    m_viewer->Invalidate(TRUE);
    m_viewer->UpdateWindow();
    EXPECT_EQ(pixel(160, 120), kBlack);
    const QCursor cursor = m_viewer->widget()->cursor();
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor);
    EXPECT_EQ(cursor.hotSpot(), QPoint(6, 0));
    EXPECT_FALSE(m_viewer->frameWidget()->windowIcon().isNull());
    EXPECT_TRUE(m_viewer->widget()->acceptDrops());
}

struct Depth {
    uint16_t bitCount;
    int32_t height;
};

class ImageViewerDepths : public ImageViewer, public testing::WithParamInterface<Depth> {};

TEST_P(ImageViewerDepths, PictureFillsTheWindowInItsColours) {
    const Depth depth = GetParam();
    ASSERT_TRUE(load(m_dir.write("33.DIB", qvtest::bitmapFile(cells(depth.bitCount, depth.height)))));
    EXPECT_TRUE(m_answers.messageBoxes().empty());
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x) {
            const COLORREF expected = depth.bitCount == 1 ? cellColour(x % 2, 0) : cellColour(x, y);
            EXPECT_EQ(cell(x, y), expected) << "cell " << x << "," << y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Viewer, ImageViewerDepths,
                         testing::Values(Depth{1, 2}, Depth{4, 2}, Depth{8, 2}, Depth{8, -2}, Depth{24, 2},
                                         Depth{24, -2}, Depth{32, 2}),
                         [](const testing::TestParamInfo<Depth>& info) {
                             return std::to_string(info.param.bitCount) + "Bits" +
                                    (info.param.height < 0 ? "TopDown" : "BottomUp");
                         });

TEST_F(ImageViewer, WindowIsFittedToThePictureWithTheFrameSizes) {
    const RECT before = windowRect();
    DibPicture picture = cells(24);
    picture.width = 100;
    picture.height = 50;
    picture.pixel = [](int, int) { return 0x336699u; };
    ASSERT_TRUE(load(m_dir.write("33.DIB", qvtest::bitmapFile(picture))));
    const RECT after = windowRect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    const int frame = GetSystemMetrics(SM_CXFRAME);
    EXPECT_EQ(after.right - after.left, 100 + 2 * frame);
    EXPECT_EQ(after.bottom - after.top,
              50 + GetSystemMetrics(SM_CYCAPTION) + 2 * frame - GetSystemMetrics(SM_CYBORDER));
    EXPECT_EQ(pixel(10, 10), RGB(0x33, 0x66, 0x99));

    // A top-down picture gives its height as a negative number; the window takes its size.
    picture.height = -50;
    ASSERT_TRUE(load(m_dir.write("34.DIB", qvtest::bitmapFile(picture))));
    EXPECT_EQ(windowRect().bottom - windowRect().top, after.bottom - after.top);
}

void setLong(std::string& bytes, std::size_t at, int32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

struct BadFile {
    const char* name;
    std::function<std::string()> bytes; // nothing written when it gives no bytes
};

class ImageViewerBadFiles : public ImageViewer, public testing::WithParamInterface<BadFile> {};

TEST_P(ImageViewerBadFiles, AreReportedAndLeaveTheWindowEmpty) {
    ASSERT_TRUE(load(m_dir.write("good.DIB", qvtest::bitmapFile(cells(24)))));
    const std::string bytes = GetParam().bytes();
    const std::string path = bytes.empty() ? m_dir.file("missing.DIB") : m_dir.write("bad.DIB", bytes);
    EXPECT_FALSE(load(path));
    ASSERT_EQ(m_answers.messageBoxes().size(), 1u);
    const qv::ui::MessageBoxQuestion& message = m_answers.messageBoxes()[0];
    EXPECT_EQ(message.text, "Error loading image: " + path);
    EXPECT_EQ(message.caption, AfxGetAppName());
    EXPECT_EQ(message.type, MB_OK);
    EXPECT_EQ(message.owner, m_viewer->m_hWnd);
    EXPECT_EQ(m_viewer->Picture(), nullptr);
    EXPECT_EQ(centre(), kBlack);
}

std::string goodFile() {
    return qvtest::bitmapFile(cells(8));
}

INSTANTIATE_TEST_SUITE_P(Viewer, ImageViewerBadFiles,
                         testing::Values(BadFile{"Missing", [] { return std::string(); }},
                                         BadFile{"ThirteenBytes", [] { return goodFile().substr(0, 13); }},
                                         BadFile{"HeaderOnly", [] { return goodFile().substr(0, 14); }},
                                         BadFile{"WrongSignature", [] { return "MB" + goodFile().substr(2); }},
                                         BadFile{"TruncatedRows",
                                                 [] { return goodFile().substr(0, goodFile().size() - 1); }},
                                         BadFile{"TruncatedInfoHeader", [] { return goodFile().substr(0, 30); }},
                                         BadFile{"WidthThatOverflows",
                                                 [] {
                                                     std::string bytes = goodFile();
                                                     setLong(bytes, 14 + 4, INT_MAX);
                                                     return bytes;
                                                 }},
                                         BadFile{"HeightThatOverflows",
                                                 [] {
                                                     std::string bytes = goodFile();
                                                     setLong(bytes, 14 + 8, INT_MIN);
                                                     return bytes;
                                                 }},
                                         BadFile{"ColourCountBeyondTheFile",
                                                 [] {
                                                     std::string bytes = goodFile();
                                                     setLong(bytes, 14 + 32, 100000);
                                                     return bytes;
                                                 }}),
                         [](const testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST_F(ImageViewer, OnlyUpperCaseDibOrBmpNamesArePictures) {
    const std::string picture = goodFile();
    EXPECT_TRUE(load(m_dir.write("33.dib", picture)));
    EXPECT_EQ(m_viewer->Picture(), nullptr);
    EXPECT_TRUE(m_answers.messageBoxes().empty());
    EXPECT_TRUE(load(m_dir.write("photo.BMP.old", picture)));
    EXPECT_NE(m_viewer->Picture(), nullptr);
    EXPECT_FALSE(load(m_dir.write("notes.BMP.txt", "plain text")));
    EXPECT_EQ(m_answers.messageBoxes().size(), 1u);
}

TEST_F(ImageViewer, FormatThatCannotBeDrawnIsFilledGrey) {
    DibPicture compressed = cells(8);
    compressed.compression = 1;
    compressed.sizeImage = 4;
    ASSERT_TRUE(load(m_dir.write("rle.DIB", qvtest::bitmapFile(compressed))));
    EXPECT_TRUE(m_answers.messageBoxes().empty());
    EXPECT_EQ(centre(), kGrey);
}

TEST_F(ImageViewer, WithoutTheImageSubsystemEveryPictureIsGrey) {
    delete m_viewer;
    qv::gdi::setDrawDibAvailable(false);
    m_viewer = new CImageWnd;
    EXPECT_EQ(m_answers.messageTexts(), std::vector<std::string>{"Error: image subsystem"});
    EXPECT_TRUE(m_viewer->IsWindowVisible());
    ASSERT_TRUE(load(m_dir.write("33.DIB", goodFile())));
    EXPECT_EQ(cell(0, 0), kGrey);
}

TEST_F(ImageViewer, ClickAndCloseHideItAndThePictureStays) {
    ASSERT_TRUE(load(m_dir.write("33.DIB", goodFile())));
    m_viewer->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(5, 5));
    EXPECT_FALSE(m_viewer->IsWindowVisible());
    EXPECT_NE(m_viewer->Picture(), nullptr);
    m_viewer->ShowWindow(SW_SHOWNORMAL);
    m_viewer->SendMessage(WM_CLOSE);
    EXPECT_FALSE(m_viewer->IsWindowVisible());
    EXPECT_TRUE(IsWindow(m_viewer->m_hWnd));
    m_viewer->ShowWindow(SW_SHOWNORMAL);
    EXPECT_TRUE(m_viewer->IsWindowVisible());
}

TEST_F(ImageViewer, PaletteMessagesRepaintNothingOnATrueColourDisplay) {
    EXPECT_EQ(m_viewer->SendMessage(WM_QUERYNEWPALETTE), 0);
    ASSERT_TRUE(load(m_dir.write("33.DIB", goodFile())));
    EXPECT_EQ(m_viewer->SendMessage(WM_QUERYNEWPALETTE), 0);
    EXPECT_EQ(m_viewer->SendMessage(WM_PALETTECHANGED, WPARAM(m_viewer->m_hWnd)), 0);
    EXPECT_EQ(cell(0, 0), cellColour(0, 0));
}

// A file manager's drag over the window and drop: the files as a text/uri-list.
void dropFiles(QWidget* target, const std::vector<std::string>& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const std::string& path : paths) {
        urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
    }
    data.setUrls(urls);
    ASSERT_TRUE(data.hasFormat(QStringLiteral("text/uri-list")));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

TEST_F(ImageViewer, DroppedFilesAreShownOneAfterTheOtherAndTheLastStays) {
    DibPicture red = cells(24);
    red.pixel = [](int, int) { return 0xFF0000u; };
    DibPicture blue = red;
    blue.pixel = [](int, int) { return 0x0000FFu; };
    // A directory name well beyond 128 characters: dropped names are taken whole.
    const std::string deep = m_dir.file(std::string(150, 'd'));
    std::filesystem::create_directory(deep);
    const std::string first = m_dir.write(std::string(150, 'd') + "/first.BMP", qvtest::bitmapFile(red));
    const std::string second = m_dir.write("second.DIB", "BM but nothing else");
    const std::string third = m_dir.write("third.DIB", qvtest::bitmapFile(blue));
    dropFiles(m_viewer->widget(), {first, second, third});
    EXPECT_EQ(m_answers.messageTexts(), std::vector<std::string>{"Error loading image: " + second});
    EXPECT_NE(m_viewer->Picture(), nullptr);
    EXPECT_EQ(cell(0, 0), RGB(0, 0, 255));
}

} // namespace
