// Pop-up menus, text drawn into a rectangle, client and screen coordinates, mouse capture and the
// cursor, icon controls and frame sizes, offscreen.
#include "support/dialog_fixture.h"

#include <qvplatform/afxwin.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QWidget>

#include <string>
#include <vector>

namespace {

constexpr UINT kPictures = 502;
constexpr int kProbeIcon = 110;
constexpr int kMissingIcon = 111;
constexpr int kSpecial = 112;

class CPicturesDlg : public CDialog {
public:
    CPicturesDlg() : CDialog(kPictures) {}
    std::vector<UINT> m_commands;
    std::vector<POINT> m_moves;
    void OnCommandItem(UINT id) { m_commands.push_back(id); }
    void OnMouseMove(UINT, POINT point) { m_moves.push_back(point); }
    // Opens the pop-up with its corner at the button's lower-left corner.
    void OnSpecial() {
        CMenu menu;
        menu.LoadMenu("POPUPS");
        RECT button{};
        GetDlgItem(kSpecial)->GetWindowRect(&button);
        menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, button.left, button.bottom, this);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CPicturesDlg, CDialog)
ON_COMMAND_RANGE(400, 499, OnCommandItem)
ON_BN_CLICKED(kSpecial, OnSpecial)
ON_WM_MOUSEMOVE()
END_MESSAGE_MAP()

class WindowCalls : public qvtest::DialogFixture {
protected:
    static void SetUpTestSuite() { qv::ui::setResourceRoot(QUORVEX_SOURCE_DIR "/tests/ui/fixtures"); }
    static void TearDownTestSuite() { qv::ui::setResourceRoot(""); }
    void SetUp() override {
        DialogFixture::SetUp();
        ASSERT_TRUE(m_dialog.Create(kPictures));
        m_dialog.ShowWindow(SW_SHOW);
    }
    void TearDown() override {
        m_dialog.DestroyWindow();
        DialogFixture::TearDown();
    }
    void clickSpecial() { m_dialog.SendMessage(WM_COMMAND, MAKEWPARAM(kSpecial, BN_CLICKED), 0); }

    CPicturesDlg m_dialog;
};

TEST_F(WindowCalls, PopupMenuOpensAtTheButtonAndSendsTheChosenCommand) {
    struct Row {
        UINT answer;
        std::vector<UINT> sent;
        const char* what;
    };
    const Row rows[] = {
        {401, {401}, "an item"},
        {403, {403}, "an item of a submenu"},
        {402, {}, "a greyed item cannot be chosen"},
        {999, {}, "no such item"},
        {0, {}, "dismissed"},
    };
    for (const Row& row : rows) {
        m_dialog.m_commands.clear();
        m_answers.answerPopupMenu(row.answer);
        clickSpecial();
        EXPECT_EQ(m_dialog.m_commands, row.sent) << row.what;
    }
    ASSERT_EQ(m_answers.popupMenus().size(), std::size(rows));
    const qv::ui::PopupMenuQuestion& asked = m_answers.popupMenus()[0];
    RECT button{};
    m_dialog.GetDlgItem(kSpecial)->GetWindowRect(&button);
    EXPECT_EQ(asked.x, button.left);
    EXPECT_EQ(asked.y, button.bottom);
    EXPECT_EQ(asked.owner, m_dialog.m_hWnd);
    EXPECT_EQ(asked.flags, TPM_RIGHTBUTTON);

    // TPM_RETURNCMD gives the command back instead of sending it.
    HMENU menu = LoadMenu(nullptr, "POPUPS");
    m_answers.answerPopupMenu(401);
    m_dialog.m_commands.clear();
    EXPECT_EQ(TrackPopupMenu(GetSubMenu(menu, 0), TPM_RETURNCMD, 0, 0, 0, m_dialog.m_hWnd, nullptr), 401);
    EXPECT_TRUE(m_dialog.m_commands.empty());
    EXPECT_FALSE(TrackPopupMenu(menu, 0, 0, 0, 0, m_dialog.m_hWnd, nullptr)) << "a menu bar is no pop-up";
    DestroyMenu(menu);
}

// A device context on a white window for drawing text.
class TextCanvas {
public:
    TextCanvas() : m_window(qv::gdi::createPlainWindow("canvas", 200, 100)), m_dc(GetDC(m_window)) {
        RECT all{0, 0, 200, 100};
        FillRect(m_dc, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
        SetBkMode(m_dc, TRANSPARENT);
        GetTextMetrics(m_dc, &m_metrics);
    }
    ~TextCanvas() {
        ReleaseDC(m_window, m_dc);
        DestroyWindow(m_window);
    }
    HDC dc() const { return m_dc; }
    const TEXTMETRIC& metrics() const { return m_metrics; }
    // The extent DT_CALCRECT gives in a box of the given width.
    RECT extent(const char* text, UINT format, int width = 1000) const {
        RECT box{0, 0, width, 0};
        DrawText(m_dc, text, -1, &box, format | DT_CALCRECT);
        return box;
    }
    // Rows (of the whole width) with anything drawn on them.
    int inkedRows() const {
        int rows = 0;
        for (int y = 0; y < 100; ++y) {
            bool inked = false;
            for (int x = 0; x < 200 && !inked; ++x) {
                inked = GetPixel(m_dc, x, y) != RGB(255, 255, 255);
            }
            rows += inked;
        }
        return rows;
    }

private:
    HWND m_window;
    HDC m_dc;
    TEXTMETRIC m_metrics{};
};

TEST_F(WindowCalls, DrawTextBreaksWordsExpandsTabsAndLeavesAmpersands) {
    TextCanvas canvas;
    const int line = canvas.metrics().tmHeight;
    const char* tip = "Press F12 to stop a macro that runs in a loop, at any time.";
    const RECT oneLine = canvas.extent(tip, DT_NOPREFIX);
    EXPECT_EQ(oneLine.bottom, line) << "no word break: one line";
    const RECT broken = canvas.extent(tip, DT_WORDBREAK | DT_NOPREFIX, oneLine.right / 2);
    EXPECT_GE(broken.bottom, 2 * line);
    EXPECT_LE(broken.right, oneLine.right / 2) << "every line fits";
    EXPECT_EQ(canvas.extent("one\r\ntwo\nthree", DT_NOPREFIX).bottom, 3 * line);

    const int x = canvas.extent("X", DT_NOPREFIX).right;
    EXPECT_EQ(canvas.extent("\tX", DT_EXPANDTABS | DT_NOPREFIX).right, 8 * canvas.metrics().tmAveCharWidth + x);
    EXPECT_EQ(canvas.extent("\tX", DT_NOPREFIX).right, x) << "a TAB is not drawn without DT_EXPANDTABS";

    const int ampersand = canvas.extent("&", DT_NOPREFIX).right;
    EXPECT_EQ(canvas.extent("R&D", DT_NOPREFIX).right, canvas.extent("RD", DT_NOPREFIX).right + ampersand);
    EXPECT_EQ(canvas.extent("R&D", 0).right, canvas.extent("RD", 0).right) << "a mnemonic mark";
    EXPECT_EQ(canvas.extent("R&&D", 0).right, canvas.extent("R&D", DT_NOPREFIX).right);

    // Drawn: the lines that fit the rectangle, nothing below it.
    EXPECT_EQ(canvas.inkedRows(), 0);
    RECT area{0, 0, 200, 2 * line};
    EXPECT_EQ(DrawText(canvas.dc(), "first\nsecond\nthird", -1, &area, DT_NOPREFIX), 3 * line);
    const int twoLines = canvas.inkedRows();
    EXPECT_GT(twoLines, line / 2);
    EXPECT_LE(twoLines, 2 * line);
    EXPECT_EQ(GetPixel(canvas.dc(), 0, 2 * line + line / 2), RGB(255, 255, 255)) << "the third line is clipped";
}

TEST_F(WindowCalls, ClientAndScreenCoordinatesMatchTheWindowRectangles) {
    CWnd* button = m_dialog.GetDlgItem(kSpecial);
    RECT screen{};
    button->GetWindowRect(&screen);
    POINT corner{0, 0};
    button->ClientToScreen(&corner);
    EXPECT_EQ(corner.x, screen.left);
    EXPECT_EQ(corner.y, screen.top);
    RECT inDialog = screen;
    m_dialog.ScreenToClient(&inDialog);
    EXPECT_EQ(inDialog.left, button->widget()->x());
    EXPECT_EQ(inDialog.bottom - inDialog.top, screen.bottom - screen.top);
    POINT back{inDialog.left, inDialog.top};
    ::ClientToScreen(m_dialog.m_hWnd, &back);
    EXPECT_EQ(back.x, screen.left);
    EXPECT_EQ(back.y, screen.top);
    EXPECT_FALSE(ScreenToClient(reinterpret_cast<HWND>(uintptr_t(4)), &back)) << "no such window";
}

TEST_F(WindowCalls, CaptureTakesTheMouseAndTheCursorIsSetAndGivenBack) {
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(m_dialog.SetCapture(), nullptr);
    EXPECT_EQ(CWnd::GetCapture(), &m_dialog);
    EXPECT_EQ(QWidget::mouseGrabber(), m_dialog.widget());
    QMouseEvent move(QEvent::MouseMove, QPointF(-20, 15), QPointF(-20, 15), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(m_dialog.widget(), &move);
    ASSERT_EQ(m_dialog.m_moves.size(), 1u) << "moves without a button held reach the holder";
    EXPECT_EQ(m_dialog.m_moves[0].x, -20) << "outside the window, in client coordinates";
    EXPECT_EQ(m_dialog.m_moves[0].y, 15);
    EXPECT_TRUE(ReleaseCapture());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_FALSE(m_dialog.widget()->hasMouseTracking()) << "tracking as it was";

    HWND other = qv::gdi::createPlainWindow("other", 10, 10);
    SetCapture(other);
    DestroyWindow(other);
    EXPECT_EQ(GetCapture(), nullptr) << "a destroyed window holds nothing";

    const HCURSOR hand = LoadCursor(nullptr, IDC_HAND);
    const HCURSOR cross = LoadCursor(nullptr, IDC_CROSS);
    EXPECT_EQ(SetCursor(hand), nullptr) << "the windows' own cursors";
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
    EXPECT_EQ(SetCursor(cross), hand);
    EXPECT_EQ(GetCursor(), cross);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::CrossCursor);
    EXPECT_EQ(SetCursor(nullptr), cross);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "given back";
}

TEST_F(WindowCalls, IconControlsShowIconsFoundByNameInAnyCase) {
    auto* probe = static_cast<CStatic*>(m_dialog.GetDlgItem(kProbeIcon));
    const HICON icon = LoadIcon(nullptr, "PROBE");
    ASSERT_NE(icon, nullptr) << "Probe.xpm";
    EXPECT_EQ(LoadIcon(nullptr, "probe"), icon);
    EXPECT_EQ(probe->GetIcon(), icon) << "the template's icon";
    EXPECT_FALSE(static_cast<QLabel*>(probe->widget())->pixmap().isNull());

    auto* missing = static_cast<CStatic*>(m_dialog.GetDlgItem(kMissingIcon));
    EXPECT_EQ(missing->GetIcon(), nullptr);
    EXPECT_EQ(LoadIcon(nullptr, "nothing"), nullptr);
    EXPECT_EQ(missing->SetIcon(icon), nullptr);
    EXPECT_FALSE(static_cast<QLabel*>(missing->widget())->pixmap().isNull());
    EXPECT_EQ(LRESULT(::SendMessage(missing->m_hWnd, STM_SETICON, 0, 0)), reinterpret_cast<LRESULT>(icon));
    EXPECT_TRUE(static_cast<QLabel*>(missing->widget())->pixmap().isNull()) << "no icon: an empty control";
    EXPECT_EQ(::SendMessage(m_dialog.GetDlgItem(kSpecial)->m_hWnd, STM_GETICON, 0, 0), 0) << "only icon controls";
}

TEST_F(WindowCalls, FrameSizesAreTheClassicOnesWithoutAWindowManager) {
    // Offscreen windows have no frame; the sizes then are those programs were laid out for.
    EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYFRAME), 4);
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 20);
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER), 1);
    EXPECT_EQ(GetSystemMetrics(SM_CYBORDER), 1);
    EXPECT_GT(GetSystemMetrics(SM_CXSCREEN), 0);
}

} // namespace
