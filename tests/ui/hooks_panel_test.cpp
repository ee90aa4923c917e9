// The status panel drawn into the main window: INITHOOKSDLL, PRINTMSG, PAINTHOOKSDLL, SETTEXTPOS;
// the font, the line positions, the blank line, the error line's colour and its life until a repaint.
#include "support/dialog_fixture.h"

#include <engine_state.h>
#include <qvhooks.h>
#include <qvplatform/gdi.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using qv::hooks::engine;
using qv::hooks::StatusPanel;

constexpr COLORREF kGrey = RGB(192, 192, 192);

// Runs the event loop for a while, long enough for a few frames of the screen.
void runEventsFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// The paints a widget receives and the parts they cover.
class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget& widget) : m_widget(widget) { widget.installEventFilter(this); }
    ~PaintWatch() override { m_widget.removeEventFilter(this); }
    int paints = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted |= static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }

private:
    QWidget& m_widget;
};

class PanelTest : public testing::Test {
protected:
    void SetUp() override {
        qvtest::application();
        qv::hooks::resetEngine();
        qv::gdi::setLogPixelsY(96);
        m_window = qv::gdi::createPlainWindow("Quorvex", 700, 260);
        HDC dc = GetDC(m_window);
        s_background = GetPixel(dc, 2, 2);
        ReleaseDC(m_window, dc);
        INITHOOKSDLL(m_window);
    }
    void TearDown() override {
        qv::gdi::setWindowProcedure(m_window, nullptr);
        qv::hooks::resetEngine();
        DestroyWindow(m_window);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // no window is left
        qv::gdi::setLogPixelsY(0);
    }

    // The band of the window where line i is drawn, from the default origin (x 20, first line 4).
    RECT band(int line, int left = 20, int right = 680) const {
        const int height = engine().panel.lineHeight();
        return RECT{left, (line + 4) * height, right, (line + 5) * height};
    }
    template <class Predicate> int countIf(const RECT& area, Predicate predicate) const {
        HDC dc = GetDC(m_window);
        int found = 0;
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                found += predicate(GetPixel(dc, x, y));
            }
        }
        ReleaseDC(m_window, dc);
        return found;
    }
    std::vector<COLORREF> pixels(const RECT& area) const {
        std::vector<COLORREF> seen;
        countIf(area, [&](COLORREF pixel) {
            seen.push_back(pixel);
            return false;
        });
        return seen;
    }
    int ink(const RECT& area) const {
        return countIf(area, [](COLORREF pixel) { return pixel != kGrey && pixel != backgroundOfWindow(); });
    }
    int redInk(const RECT& area) const {
        return countIf(area, [](COLORREF pixel) { return (pixel & 0xFF) > ((pixel >> 8) & 0xFF) + 20; });
    }
    int grey(const RECT& area) const {
        return countIf(area, [](COLORREF pixel) { return pixel == kGrey; });
    }
    static COLORREF backgroundOfWindow() { return s_background; }
    // The main window's paint handler shows the panel again.
    void paintPanelOnRepaint() {
        qv::gdi::setWindowProcedure(m_window, [](HWND window, UINT message, WPARAM w, LPARAM l) -> LRESULT {
            if (message == WM_PAINT) {
                PAINTSTRUCT paint;
                BeginPaint(window, &paint);
                EndPaint(window, &paint);
                PAINTHOOKSDLL(0);
                return 0;
            }
            return DefWindowProc(window, message, w, l);
        });
    }
    // The window shown as the main window shows it, with text on line and the screen showing it.
    QWidget* showWithLine(int line, const char* text) {
        QWidget* client = qv::gdi::widgetOf(m_window);
        paintPanelOnRepaint();
        client->window()->show();
        PRINTMSG(static_cast<int16_t>(line), text);
        runEventsFor(100);
        return client;
    }
    // The width of text in the panel font, drawn from the panel's origin.
    int width(const std::string& text) const {
        HDC dc = GetDC(m_window);
        HGDIOBJ previous = SelectObject(dc, engine().panel.font());
        const int extent = TabbedTextOut(dc, 20, 0, text.c_str(), int(text.size()), 0, nullptr, 1) & 0xFFFF;
        SelectObject(dc, previous);
        ReleaseDC(m_window, dc);
        return extent;
    }
    void repaint() {
        InvalidateRect(m_window, nullptr, TRUE);
        UpdateWindow(m_window);
    }

    static inline COLORREF s_background = RGB(255, 255, 255);
    HWND m_window = nullptr;
};

TEST_F(PanelTest, InitialisationWritesItsTextsAndMarksTheEngine) {
    EXPECT_TRUE(engine().initialised);
    EXPECT_EQ(engine().mainWindow, m_window);
    for (int line : {0, 1, 2, 4}) {
        EXPECT_STREQ(QVHOOKSLINETEXT(static_cast<int16_t>(line)), "") << line;
        EXPECT_EQ(ink(band(line)), 0) << line;
    }
    EXPECT_STREQ(QVHOOKSLINETEXT(3), "Initializing macro recorder");
    EXPECT_GT(ink(band(3)), 20);
}

TEST_F(PanelTest, FontHeightFollowsThePixelsPerInch) {
    EXPECT_EQ(StatusPanel::fontHeight(96), -10);
    EXPECT_EQ(StatusPanel::fontHeight(120), -13);
    for (const int dpi : {96, 120}) {
        qv::gdi::setLogPixelsY(dpi);
        INITHOOKSDLL(m_window);
        HFONT expected = CreateFont(StatusPanel::fontHeight(dpi), 0, 0, 0, 400, 0, 0, 0, DEFAULT_CHARSET,
                                    OUT_STRING_PRECIS, CLIP_CHARACTER_PRECIS, DEFAULT_QUALITY, 0, "MS Sans Serif");
        HDC dc = GetDC(m_window);
        TEXTMETRIC panel{};
        TEXTMETRIC reference{};
        HGDIOBJ previous = SelectObject(dc, engine().panel.font());
        GetTextMetrics(dc, &panel);
        SelectObject(dc, expected);
        GetTextMetrics(dc, &reference);
        SelectObject(dc, previous);
        ReleaseDC(m_window, dc);
        DeleteObject(expected);
        EXPECT_EQ(panel.tmHeight, reference.tmHeight) << dpi;
        EXPECT_EQ(panel.tmAveCharWidth, reference.tmAveCharWidth) << dpi;
        EXPECT_EQ(engine().panel.lineHeight(), reference.tmHeight + reference.tmExternalLeading) << dpi;
    }
}

TEST_F(PanelTest, EachLineIsDrawnInItsOwnBandOnGrey) {
    for (int line = 0; line < 5; ++line) {
        PRINTMSG(static_cast<int16_t>(line), "WWWW");
    }
    PRINTMSG(4, "WWWW");
    for (int line = 0; line < 5; ++line) {
        EXPECT_GT(ink(band(line, 20, 80)), 10) << line;
        EXPECT_EQ(ink(band(line, 80, 680)), 0) << line;
        EXPECT_EQ(ink(band(line, 0, 20)), 0) << line << ": nothing left of the origin";
    }
    EXPECT_EQ(ink(RECT{0, 0, 700, 4 * engine().panel.lineHeight()}), 0) << "nothing above the first line";
    EXPECT_GT(grey(band(2, 20, 300)), 280 * engine().panel.lineHeight() * 9 / 10) << "the blank line is grey";
}

TEST_F(PanelTest, AShorterTextErasesTheLongerOne) {
    const std::string longText = "Message:\tWM_LBUTTONDBLCLK";
    ASSERT_LT(width(longText), width(std::string(StatusPanel::kBlankWidth, ' ')));
    PRINTMSG(2, longText.c_str());
    const int end = 20 + width("Message:\tWM_NULL") + 1;
    ASSERT_GT(ink(band(2, end, 680)), 20);
    PRINTMSG(2, "Message:\tWM_NULL");
    EXPECT_EQ(ink(band(2, end, 680)), 0);
    EXPECT_GT(ink(band(2, 20, end)), 20);
}

TEST_F(PanelTest, TheErrorLineIsRedAndStaysUntilTheNextRepaint) {
    paintPanelOnRepaint();
    PRINTMSG(3, "Loading: \t3 events");
    PRINTMSG(4, "Error Open file!");
    EXPECT_GT(redInk(band(4)), 20);
    EXPECT_EQ(redInk(band(3)), 0) << "the other lines keep the default colour";
    EXPECT_GT(ink(band(3)), 20);

    PRINTMSG(3, "Record in Progress!");
    EXPECT_STREQ(QVHOOKSLINETEXT(4), "");
    EXPECT_GT(redInk(band(4)), 20) << "still on screen";
    EXPECT_EQ(redInk(band(3)), 0) << "a line drawn after the error line is in the default colour again";

    repaint();
    EXPECT_EQ(ink(band(4)), 0) << "gone after the repaint";
    EXPECT_GT(ink(band(3)), 20) << "the paint handler showed the other lines again";
}

TEST_F(PanelTest, PaintDrawsEveryStoredLine) {
    paintPanelOnRepaint();
    PRINTMSG(0, "Playback");
    PRINTMSG(1, "Time:\t\t1520400");
    PRINTMSG(2, "Message:\tWM_KEYDOWN");
    PRINTMSG(4, "No Memory Available");
    repaint();
    for (int line = 0; line < 5; ++line) {
        EXPECT_GT(ink(band(line)), 20) << line;
    }
    EXPECT_GT(redInk(band(4)), 20);
    // The same text written again after the repaint is on screen too, in the default colour.
    PRINTMSG(0, "Playback");
    EXPECT_GT(ink(band(0)), 20);
    EXPECT_EQ(redInk(band(0)), 0);
}

TEST_F(PanelTest, TextsAreDrawnAfterAnyRepaint) {
    // No paint handler here: the repaint erases the panel and the next writes must draw again.
    PRINTMSG(0, "Playback");
    engine().panel.repaintWindow();
    EXPECT_EQ(ink(band(0)), 0);
    PRINTMSG(0, "Playback");
    EXPECT_GT(ink(band(0)), 20);
}

TEST_F(PanelTest, TheTextOriginCanBeMoved) {
    EXPECT_EQ(SETTEXTPOS(100, 0), 0);
    PRINTMSG(0, "WWWW");
    const int height = engine().panel.lineHeight();
    EXPECT_GT(ink(RECT{100, 0, 200, height}), 10);
    EXPECT_EQ(ink(RECT{0, 0, 100, height}), 0);
}

TEST_F(PanelTest, ManyWritesBetweenTwoFramesAreShownInOneRepaintOfTheirLinesWithTheLastTexts) {
    QWidget* client = qv::gdi::widgetOf(m_window);
    ASSERT_NE(client, nullptr);
    paintPanelOnRepaint(); // as the main window does
    client->window()->show();
    runEventsFor(100);
    PaintWatch watch(*client);
    std::string text;
    for (int event = 1; event <= 200; ++event) {
        text = "Playing Event " + std::to_string(event);
        PRINTMSG(1, text.c_str());
        ASSERT_STREQ(QVHOOKSLINETEXT(1), text.c_str()) << "the panel holds every text at once";
        PRINTMSG(3, ("Event " + std::to_string(event)).c_str());
    }
    EXPECT_EQ(watch.paints, 0) << "nothing is shown before the next frame";
    runEventsFor(100);
    EXPECT_EQ(watch.paints, 1);
    const auto rows = [](const RECT& area) { return QRect(0, area.top, 700, area.bottom - area.top); };
    const RECT line = band(1, 0, 700);
    EXPECT_EQ(watch.painted, watch.painted & (QRegion(rows(line)) | rows(band(3)))) << "only the written lines";
    EXPECT_FALSE(watch.painted.intersects(rows(band(2)))) << "the line between them is not repainted";
    const int reach = std::max(width(text), width("Initializing macro recorder")); // line 3's first text
    EXPECT_LE(watch.painted.boundingRect().right(), 20 + reach + 2 * width(" "))
        << "nor beyond the reach of the texts written";
    // Blanking only as far as the text before reached leaves the pixels a full blanking gives.
    PRINTMSG(3, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    PRINTMSG(3, "Event");
    const RECT lines{0, line.top, 700, band(4).bottom};
    const std::vector<COLORREF> written = pixels(lines);
    repaint();
    EXPECT_TRUE(written == pixels(lines));
    EXPECT_GT(ink(band(1)), 20);
}

TEST_F(PanelTest, ALongerTextIsShownWholeBeyondTheShorterOneItReplaces) {
    QWidget* client = qv::gdi::widgetOf(m_window);
    paintPanelOnRepaint();
    client->window()->show();
    runEventsFor(100);
    PRINTMSG(0, "Off");
    runEventsFor(100);
    PaintWatch watch(*client);
    const char* saved = "Save:\t\t/tmp/user/recorded.qvm";
    PRINTMSG(0, saved);
    runEventsFor(100);
    const int reach = 20 + width(saved);
    const QRect text(20, band(0).top, reach - 20, band(0).bottom - band(0).top);
    EXPECT_TRUE((QRegion(text) - watch.painted).isEmpty())
        << "shown up to " << watch.painted.boundingRect().right() << " of " << reach;
}

TEST_F(PanelTest, TextsThatLeaveTheScreenAsItIsAreNotRepainted) {
    QWidget* client = qv::gdi::widgetOf(m_window);
    paintPanelOnRepaint();
    client->window()->show();
    runEventsFor(100);
    // What the player writes for every event: the line ends each time as it began.
    const auto playEvents = [](int events) {
        for (int event = 0; event < events; ++event) {
            PRINTMSG(3, "Playing Event 2 times");
            PRINTMSG(3, "Playing Event 1 times");
        }
    };
    playEvents(1);
    runEventsFor(100); // the first texts drawn outside a paint are shown
    PaintWatch watch(*client);
    playEvents(50);
    runEventsFor(100);
    EXPECT_EQ(watch.paints, 0) << "the screen already shows these pixels";
    PRINTMSG(3, "Playing Event 2 times");
    runEventsFor(100);
    EXPECT_EQ(watch.paints, 1) << "a text the screen does not show is shown";
    EXPECT_TRUE(watch.painted.intersects(QRect(0, band(3).top, 700, 1)));
    watch.painted = QRegion();
    repaint(); // a paint of the whole window in between: the screen shows what it painted
    runEventsFor(100);
    PRINTMSG(3, "Playing Event 1 times");
    PRINTMSG(3, "Playing Event 2 times");
    watch.paints = 0;
    runEventsFor(100);
    EXPECT_EQ(watch.paints, 0);
}

// The player writes its count up and back for every event within one turn of the event loop: the window
// waits for no frame (no timer, no wake-up) for a text that is gone by the time the loop waits again.
TEST_F(PanelTest, ATextWrittenAndTakenBackWithinOneTurnStartsNoFrame) {
    QWidget* client = showWithLine(3, "Playing Event 1 times");
    const auto frameWaited = [client] {
        const auto timers = client->findChildren<QTimer*>();
        return std::any_of(timers.begin(), timers.end(), [](const QTimer* timer) { return timer->isActive(); });
    };
    ASSERT_FALSE(frameWaited());
    PaintWatch watch(*client);
    PRINTMSG(3, "Playing Event 2 times");
    PRINTMSG(3, "Playing Event 1 times");
    QCoreApplication::processEvents();
    EXPECT_FALSE(frameWaited());
    PRINTMSG(3, "Playing Event 2 times");
    QCoreApplication::processEvents();
    EXPECT_TRUE(frameWaited()) << "a text left written waits for the next frame";
    runEventsFor(100);
    EXPECT_EQ(watch.paints, 1);
    EXPECT_FALSE(frameWaited());
}

TEST_F(PanelTest, TheNextFrameShowsTheLastTextOfEachLineWithoutAnythingReadingTheWindow) {
    QWidget* client = showWithLine(1, "Time:\t\t1");
    PaintWatch watch(*client);
    // A recording's writes: one comes back to what the line shows, the next leaves it again.
    for (int event = 2; event <= 300; ++event) {
        PRINTMSG(1, ("Time:\t\t" + std::to_string(event)).c_str());
        PRINTMSG(1, "Time:\t\t1");
        PRINTMSG(1, ("Time:\t\t" + std::to_string(event * 7)).c_str());
        PRINTMSG(2, event % 2 ? "Message:\tWM_KEYUP" : "Message:\tWM_KEYDOWN");
    }
    PRINTMSG(4, "No Memory Available");
    PRINTMSG(3, "Recording Stopped!"); // the error stays on screen all the same
    runEventsFor(100);
    EXPECT_EQ(watch.paints, 1) << "the frame drew the lines by itself";
    const RECT lines{20, band(1).top, 700, band(3).bottom}; // from the origin on, without the error line
    const std::vector<COLORREF> shown = pixels(lines);
    EXPECT_GT(redInk(band(4)), 20);
    engine().panel.drawDue();
    EXPECT_TRUE(shown == pixels(lines)) << "nothing was left to draw";
    repaint(); // draws every line from the texts the panel holds
    EXPECT_TRUE(shown == pixels(lines)) << "the lines show their last texts";
    EXPECT_STREQ(QVHOOKSLINETEXT(1), "Time:\t\t2100");
}

TEST_F(PanelTest, AMinimisedWindowIsDrawnOnlyOnceItIsRestored) {
    QWidget* client = qv::gdi::widgetOf(m_window);
    paintPanelOnRepaint();
    client->window()->show();
    runEventsFor(100);
    client->window()->showMinimized();
    runEventsFor(100);
    PaintWatch watch(*client);
    for (int event = 1; event <= 100; ++event) {
        PRINTMSG(3, ("Playing Event " + std::to_string(event)).c_str());
    }
    runEventsFor(100);
    EXPECT_EQ(watch.paints, 0);
    EXPECT_STREQ(QVHOOKSLINETEXT(3), "Playing Event 100");
    client->window()->showNormal();
    runEventsFor(100);
    EXPECT_TRUE(watch.painted.intersects(QRect(0, band(3).top, 700, 1))) << "the last text is shown";
}

} // namespace
