// The class library offscreen: a fixture template built and found by id, data exchange and its
// messages, menus and accelerators, timers, message boxes and modal dialogs through the answerer.
#include <qvplatform/afxwin.h>

#include "support/dialog_fixture.h"
#include "support/temp_dir.h"
#include "ui/cached_group_box.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTimer>
#include <QUrl>

#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr UINT kFixture = 500;

class CFixtureDlg : public CDialog {
public:
    CFixtureDlg() : CDialog(kFixture) {}

    std::string m_strName = "macro";
    uint16_t m_nCount = 7;
    int m_bLoop = 1;
    int m_nOrder = 1;
    int m_nLine = -1;
    std::vector<UINT> m_commands;
    std::vector<UINT_PTR> m_timers;

    BOOL OnInitDialog() override {
        auto* list = static_cast<CListBox*>(GetDlgItem(106));
        list->AddString("beta");
        list->AddString("Alpha");
        list->AddString("gamma");
        auto* combo = static_cast<CComboBox*>(GetDlgItem(107));
        combo->AddString("ShowMaximized");
        combo->AddString("ShowNormal");
        return CDialog::OnInitDialog();
    }
    void OnPlay() { m_commands.push_back(201); }
    void OnRecord() { m_commands.push_back(202); }
    void OnStop() { m_commands.push_back(203); }
    void OnNew() { m_commands.push_back(204); }
    void OnTimer(UINT_PTR id) { m_timers.push_back(id); }
    void OnLButtonDown(UINT keys, POINT point) { m_clicks.push_back({LONG(keys), point.x + 1000 * point.y}); }
    std::vector<POINT> m_clicks; // keys, x + 1000 y

protected:
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Text(exchange, 101, m_strName);
        DDV_MaxChars(exchange, m_strName, 8);
        DDX_Text(exchange, 102, m_nCount);
        DDX_Check(exchange, 103, m_bLoop);
        DDX_Radio(exchange, 104, m_nOrder);
        DDX_LBIndex(exchange, 106, m_nLine);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CFixtureDlg, CDialog)
ON_COMMAND(201, OnPlay)
ON_COMMAND(202, OnRecord)
ON_COMMAND(203, OnStop)
ON_COMMAND(204, OnNew)
ON_WM_TIMER()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

template <class Widget> Widget* control(CWnd& dialog, int id) {
    return dialog.widget()->findChild<Widget*>(QString::number(id));
}

void pressKey(CWnd& window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* target = window.widget()->focusWidget() ? window.widget()->focusWidget() : window.widget();
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(target, &press);
}

class DialogTest : public qvtest::DialogFixture {
protected:
    static void SetUpTestSuite() { qv::ui::setResourceRoot(QUORVEX_SOURCE_DIR "/tests/ui/fixtures"); }
    static void TearDownTestSuite() { qv::ui::setResourceRoot(""); }
    void SetUp() override {
        DialogFixture::SetUp();
        ASSERT_TRUE(m_dialog.Create(kFixture));
    }
    void TearDown() override {
        m_dialog.DestroyWindow();
        DialogFixture::TearDown();
    }

    CFixtureDlg m_dialog;
};

TEST_F(DialogTest, TemplateBuildsControlsFoundByIdWithTextsAndStyles) {
    EXPECT_EQ(m_dialog.GetWindowText(), "Fixture \"dialog\"");
    struct Row {
        int id;
        const char* text;
        DWORD styleBits;
    };
    const Row rows[] = {
        {IDOK, "OK", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON},
        {IDCANCEL, "Cancel", WS_TABSTOP},
        {103, "&Loop", BS_AUTOCHECKBOX | WS_TABSTOP},
        {104, "&First", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
        {105, "&Second", BS_AUTORADIOBUTTON},
        {106, "", LBS_SORT | WS_VSCROLL | LBS_NOTIFY | WS_BORDER},
        {107, "", CBS_DROPDOWNLIST},
        {108, "", ES_MULTILINE | ES_WANTRETURN},
    };
    for (const Row& row : rows) {
        CWnd* item = m_dialog.GetDlgItem(row.id);
        ASSERT_NE(item, nullptr) << row.id;
        if (row.id != 106 && row.id != 107 && row.id != 108) {
            EXPECT_EQ(item->GetWindowText(), row.text) << row.id;
        }
        EXPECT_EQ(item->GetStyle() & row.styleBits, row.styleBits) << row.id;
        EXPECT_EQ(item->GetDlgCtrlID(), row.id);
    }
    EXPECT_FALSE(m_dialog.GetDlgItem(102)->GetStyle() & WS_TABSTOP) << "NOT WS_TABSTOP";
    EXPECT_TRUE(control<QPushButton>(m_dialog, IDOK)->isDefault());
    EXPECT_EQ(m_dialog.GetDefID(), DWORD(IDOK));
    CWnd* label = CWnd::FromHandle(qv::gdi::handleOf(m_dialog.widget()->findChild<QLabel*>("-1")));
    EXPECT_EQ(label->GetWindowText(), "&Name:");
    EXPECT_EQ(label->GetStyle() & (SS_LEFT | WS_GROUP), DWORD(WS_GROUP));
    EXPECT_EQ(m_dialog.widget()->findChild<QLabel*>("-1")->buddy(), control<QLineEdit>(m_dialog, 101))
        << "the label's mnemonic";
    EXPECT_NE(control<QPlainTextEdit>(m_dialog, 108), nullptr);

    // Dialog units through the font's base units: the OK button is 50 x 14 units.
    RECT units{0, 0, 50, 14};
    m_dialog.MapDialogRect(&units);
    EXPECT_EQ(control<QPushButton>(m_dialog, IDOK)->width(), units.right);
    EXPECT_EQ(control<QPushButton>(m_dialog, IDOK)->height(), units.bottom);
    EXPECT_GT(units.right, 50);

    // The sorted list box keeps its lines in order, case ignored.
    auto* list = static_cast<CListBox*>(m_dialog.GetDlgItem(106));
    std::string line;
    list->GetText(0, line);
    EXPECT_EQ(line, "Alpha");
    EXPECT_EQ(list->FindString(-1, "GAM"), 2);
}

TEST_F(DialogTest, ACarriageReturnInATextBreaksTheLineAsALineFeedDoes) {
    auto* shown = m_dialog.widget()->findChild<QLabel*>("-1");
    CWnd* label = CWnd::FromHandle(qv::gdi::handleOf(shown));
    label->SetWindowText("One.\r\rTwo.\r\nThree.\n");
    EXPECT_EQ(shown->text(), "One.\n\nTwo.\nThree.\n");
    EXPECT_EQ(label->GetWindowText(), "One.\r\rTwo.\r\nThree.\n") << "the text itself is kept";
}

TEST_F(DialogTest, DataExchangeRoundTripsAndValidates) {
    // OnInitDialog pushed the members.
    EXPECT_EQ(control<QLineEdit>(m_dialog, 101)->text(), "macro");
    EXPECT_EQ(control<QLineEdit>(m_dialog, 102)->text(), "7");
    EXPECT_TRUE(control<QCheckBox>(m_dialog, 103)->isChecked());
    EXPECT_TRUE(control<QRadioButton>(m_dialog, 105)->isChecked());
    EXPECT_FALSE(control<QRadioButton>(m_dialog, 104)->isChecked());

    control<QLineEdit>(m_dialog, 101)->setText("new");
    control<QLineEdit>(m_dialog, 102)->setText("  65535\t");
    control<QCheckBox>(m_dialog, 103)->click();
    control<QRadioButton>(m_dialog, 104)->click();
    EXPECT_FALSE(control<QRadioButton>(m_dialog, 105)->isChecked()) << "one group";
    static_cast<CListBox*>(m_dialog.GetDlgItem(106))->SetCurSel(1);
    ASSERT_TRUE(m_dialog.UpdateData(TRUE));
    EXPECT_EQ(m_dialog.m_strName, "new");
    EXPECT_EQ(m_dialog.m_nCount, 65535);
    EXPECT_EQ(m_dialog.m_bLoop, 0);
    EXPECT_EQ(m_dialog.m_nOrder, 0);
    EXPECT_EQ(m_dialog.m_nLine, 1);
    EXPECT_TRUE(m_answers.messageBoxes().empty());

    struct Bad {
        const char* name;
        const char* count;
        const char* message;
    };
    const Bad bad[] = {
        {"ninechars", "1", "Please enter no more than 8 characters."},
        {"ok", "65536", "Please enter an integer."},
        {"ok", "-1", "Please enter an integer."},
        {"ok", "1 2", "Please enter an integer."},
        {"ok", "", "Please enter an integer."},
        {"ok", "x", "Please enter an integer."},
    };
    for (const Bad& row : bad) {
        m_answers.clear();
        control<QLineEdit>(m_dialog, 101)->setText(row.name);
        control<QLineEdit>(m_dialog, 102)->setText(row.count);
        EXPECT_FALSE(m_dialog.UpdateData(TRUE)) << row.name << " " << row.count;
        ASSERT_EQ(m_answers.messageBoxes().size(), 1u);
        EXPECT_EQ(m_answers.messageBoxes()[0].text, row.message);
        EXPECT_EQ(m_answers.messageBoxes()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
    EXPECT_EQ(m_dialog.m_nCount, 65535) << "a failed exchange keeps the member";
}

TEST_F(DialogTest, MenuItemsSwitchedByIdAndTextChanged) {
    CMenu* menu = m_dialog.GetMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->GetMenuItemCount(), 2);
    EXPECT_TRUE(menu->GetMenuState(202, MF_BYCOMMAND) & MF_GRAYED) << "GRAYED in the resource";
    EXPECT_TRUE(menu->GetMenuState(203, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_TRUE(menu->GetSubMenu(0)->GetMenuState(2, MF_BYPOSITION) & MF_SEPARATOR);

    EXPECT_EQ(menu->EnableMenuItem(202, MF_BYCOMMAND | MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(menu->CheckMenuItem(203, MF_BYCOMMAND | MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(menu->GetMenuState(202, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u);
    EXPECT_EQ(menu->EnableMenuItem(999, MF_BYCOMMAND | MF_GRAYED), MF_INVALID);

    std::string text;
    menu->GetMenuString(201, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&Play\tF8");
    CMenu* user = menu->GetSubMenu(1);
    EXPECT_TRUE(user->DeleteMenu(301, MF_BYCOMMAND));
    EXPECT_FALSE(user->DeleteMenu(301, MF_BYCOMMAND)) << "already gone";
    user->AppendMenu(MF_STRING, 302, "&2 Macro");
    EXPECT_EQ(user->GetMenuItemID(0), 302u);
    user->ModifyMenu(0, MF_BYPOSITION | MF_STRING, 303, "Renamed");
    user->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "Renamed");
    EXPECT_EQ(user->GetMenuItemID(0), 303u);
}

struct ShellDlg : CFixtureDlg {
    HACCEL m_accelerators = LoadAccelerators(AfxGetInstanceHandle(), MAKEINTRESOURCE(501));
    BOOL PreTranslateMessage(MSG* message) override {
        return TranslateAccelerator(m_hWnd, m_accelerators, message) || CFixtureDlg::PreTranslateMessage(message);
    }
};

TEST_F(DialogTest, AcceleratorsFireCommandsAndMenuShortcutTextsDoNot) {
    ShellDlg shell;
    ASSERT_TRUE(shell.Create(kFixture));
    ASSERT_NE(shell.m_accelerators, nullptr);
    shell.GetMenu()->EnableMenuItem(202, MF_BYCOMMAND | MF_ENABLED);
    pressKey(shell, Qt::Key_F8);
    EXPECT_TRUE(shell.m_commands.empty()) << "F8 is only menu text";
    pressKey(shell, Qt::Key_F9);
    pressKey(shell, Qt::Key_N, Qt::ControlModifier);
    pressKey(shell, Qt::Key_N);
    EXPECT_EQ(shell.m_commands, (std::vector<UINT>{202, 204}));
    shell.GetMenu()->EnableMenuItem(202, MF_BYCOMMAND | MF_GRAYED);
    pressKey(shell, Qt::Key_F9);
    EXPECT_EQ(shell.m_commands.size(), 2u) << "a greyed item's accelerator sends nothing";
    // Choosing the menu item sends its command; a greyed one cannot be chosen.
    QList<QAction*> items;
    for (QAction* action : shell.frameWidget()->findChildren<QAction*>()) {
        if (action->text() == "&Play\tF8" || action->text() == "&Record\tF9") {
            items << action;
        }
    }
    ASSERT_EQ(items.size(), 2);
    for (QAction* action : items) {
        action->trigger();
    }
    EXPECT_EQ(shell.m_commands, (std::vector<UINT>{202, 204, 201}));
    shell.DestroyWindow();
}

TEST_F(DialogTest, KeysOfTheMenuBarReachItsWindowUnlessAMenuTitleIsHighlighted) {
    ShellDlg shell;
    ASSERT_TRUE(shell.Create(kFixture));
    shell.GetMenu()->EnableMenuItem(202, MF_BYCOMMAND | MF_ENABLED);
    auto* bar = shell.frameWidget()->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    auto press = [bar](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QApplication::sendEvent(bar, &event);
    };
    // The menu bar keeps the focus when its window is left while one of its menus is open.
    press(Qt::Key_F9);
    press(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(shell.m_commands, (std::vector<UINT>{202, 204}));
    shell.ShowWindow(SW_SHOW);
    bar->setActiveAction(bar->actions().front());
    press(Qt::Key_F9);
    EXPECT_EQ(shell.m_commands.size(), 2u) << "a menu in use takes its keys";
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    shell.DestroyWindow();
}

TEST_F(DialogTest, AGroupBoxLooksAsQtPaintsItInItsOwnFont) {
    QFont font = QApplication::font();
    font.setPixelSize(QFontInfo(font).pixelSize() + 6); // the title would be cut in another font
    qv::ui::CachedGroupBox cached("Tip of the day");
    QGroupBox plain("Tip of the day");
    for (QGroupBox* box : {static_cast<QGroupBox*>(&cached), &plain}) {
        box->setFont(font);
        box->resize(220, 60);
    }
    // The title (the frame is drawn blended onto the picture first).
    QStyleOptionGroupBox option;
    option.initFrom(&plain);
    option.text = plain.title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    const QRect title = plain.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &plain);
    ASSERT_GE(title.height(), QFontInfo(font).pixelSize());
    EXPECT_EQ(cached.grab().toImage().copy(title), plain.grab().toImage().copy(title));
}

TEST_F(DialogTest, TimersDeliverWmTimer) {
    m_dialog.SetTimer(1, 5);
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (m_dialog.m_timers.size() >= 2) {
            loop.quit();
        }
    });
    poll.start(1);
    loop.exec();
    ASSERT_GE(m_dialog.m_timers.size(), 2u);
    EXPECT_EQ(m_dialog.m_timers[0], 1u);
    EXPECT_TRUE(m_dialog.KillTimer(1));
    EXPECT_FALSE(m_dialog.KillTimer(1));
}

TEST_F(DialogTest, MouseButtonsOnTheClientAreaBecomeMessages) {
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(7, 9), QPointF(7, 9), Qt::LeftButton, Qt::LeftButton,
                      Qt::ShiftModifier);
    QApplication::sendEvent(m_dialog.widget(), &press);
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(1, 1), QPointF(1, 1), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(m_dialog.widget(), &right); // not in the message map
    ASSERT_EQ(m_dialog.m_clicks.size(), 1u);
    EXPECT_EQ(m_dialog.m_clicks[0].x, 0x0001 | 0x0004) << "MK_LBUTTON | MK_SHIFT";
    EXPECT_EQ(m_dialog.m_clicks[0].y, 7 + 1000 * 9);
}

TEST_F(DialogTest, MessageBoxesAnsweredFromTheScript) {
    m_answers.answerMessageBox(IDNO);
    EXPECT_EQ(AfxMessageBox("Minimize now?", MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox("Unscripted", MB_YESNO | MB_DEFBUTTON2), IDNO) << "the default button";
    EXPECT_EQ(m_dialog.MessageBox("Plain"), IDOK);
    ASSERT_EQ(m_answers.messageBoxes().size(), 3u);
    EXPECT_EQ(m_answers.messageTexts(), (std::vector<std::string>{"Minimize now?", "Unscripted", "Plain"}));
    EXPECT_EQ(m_answers.messageBoxes()[0].type, MB_YESNO);
    EXPECT_EQ(m_answers.messageBoxes()[2].caption, AfxGetAppName());

    CFileDialog open(TRUE, "qvm", "*.qvm", OFN_HIDEREADONLY, "Macro files (*.qvm)|*.qvm||");
    m_answers.answerFileDialog("/tmp/chosen");
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), "/tmp/chosen.qvm") << "the default extension";
    EXPECT_EQ(open.GetFileTitle(), "chosen");
    m_answers.answerFileDialog("/bin/sh");
    ASSERT_EQ(open.DoModal(), IDOK);
    EXPECT_EQ(open.GetPathName(), "/bin/sh") << "an existing file without an extension keeps its name";
    EXPECT_EQ(CFileDialog(FALSE).DoModal(), IDCANCEL) << "unscripted: cancelled";
    ASSERT_EQ(m_answers.fileDialogs().size(), 3u);
    EXPECT_TRUE(m_answers.fileDialogs()[0].open);
    EXPECT_EQ(m_answers.fileDialogs()[0].fileName, "*.qvm");
}

TEST_F(DialogTest, ModalDialogAnsweredByTheSeam) {
    CFixtureDlg modal;
    m_answers.answerDialog([](CDialog& dialog) {
        EXPECT_TRUE(dialog.IsWindowVisible());
        dialog.SetDlgItemText(101, "typed");
        pressKey(dialog, Qt::Key_Return); // the default button
    });
    EXPECT_EQ(modal.DoModal(), IDOK);
    EXPECT_EQ(modal.m_strName, "typed");
    EXPECT_FALSE(IsWindow(modal.m_hWnd));

    CFixtureDlg invalid;
    m_answers.answerDialog([](CDialog& dialog) {
        dialog.SetDlgItemText(101, "far too long");
        dialog.GetDlgItem(IDOK)->SendMessage(WM_NULL); // a control's handle takes messages too
        static_cast<QPushButton*>(dialog.GetDlgItem(IDOK)->widget())->click();
        EXPECT_FALSE(static_cast<CFixtureDlg&>(dialog).HasEnded()) << "validation keeps it open";
        pressKey(dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(invalid.DoModal(), IDCANCEL);
    EXPECT_EQ(m_answers.messageTexts(), std::vector<std::string>{"Please enter no more than 8 characters."});

    CFixtureDlg ignored;
    EXPECT_EQ(ignored.DoModal(), IDCANCEL) << "unscripted dialogs never block";
    EXPECT_EQ(m_answers.dialogsShown(), (std::vector<UINT>{kFixture, kFixture, kFixture}));
}

class CMainLikeDlg : public CDialog {
public:
    CMainLikeDlg() { Create(501); }
    std::vector<UINT> m_commands;
    void OnPlay() { m_commands.push_back(1044); }
    void OnRecord() { m_commands.push_back(40027); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CMainLikeDlg, CDialog)
ON_COMMAND(1044, OnPlay)
ON_COMMAND(40027, OnRecord)
END_MESSAGE_MAP()

TEST_F(DialogTest, ModelessMainWindowKeysAndWindowOperations) {
    CMainLikeDlg main;
    ASSERT_TRUE(main.IsWindowVisible()) << "WS_VISIBLE shows it on creation";
    pressKey(main, Qt::Key_Escape);
    EXPECT_TRUE(main.IsWindowVisible()) << "Escape does not hide a window without a Cancel button";
    main.GetDlgItem(1044)->SetFocus();
    pressKey(main, Qt::Key_Return);
    main.GetDlgItem(40027)->SetFocus();
    pressKey(main, Qt::Key_Return);
    EXPECT_EQ(main.m_commands, (std::vector<UINT>{1044, 40027})) << "Enter presses the focused button";
    main.GetDlgItem(40027)->EnableWindow(FALSE);
    EXPECT_FALSE(main.GetDlgItem(40027)->IsWindowEnabled());
    EXPECT_TRUE(main.GetDlgItem(40027)->GetStyle() & WS_DISABLED);
    static_cast<QPushButton*>(main.GetDlgItem(40027)->widget())->click();
    EXPECT_EQ(main.m_commands.size(), 2u) << "a disabled button sends nothing";

    main.SetWindowText("Quorvex - NoName.qvm");
    main.FlashWindow(TRUE);
    EXPECT_NE(main.frameWidget()->windowTitle(), "Quorvex - NoName.qvm") << "the flashed look";
    EXPECT_EQ(main.GetWindowText(), "Quorvex - NoName.qvm") << "the text stays plain";
    main.SetWindowText("Quorvex - other.qvm");
    EXPECT_TRUE(main.frameWidget()->windowTitle().contains("other.qvm")) << "a new title while flashed";
    main.FlashWindow(FALSE);
    EXPECT_EQ(main.frameWidget()->windowTitle(), "Quorvex - other.qvm");

    for (bool onTop : {true, false}) {
        main.SetWindowPos(onTop ? &CWnd::wndTopMost : &CWnd::wndNoTopMost, 0, 0, 0, 0,
                          SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        EXPECT_EQ(bool(GetWindowLong(main.m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST), onTop);
        EXPECT_TRUE(main.IsWindowVisible());
    }
    main.ShowWindow(SW_SHOWMINIMIZED);
    EXPECT_TRUE(main.IsIconic());
    main.ShowWindow(SW_RESTORE);
    EXPECT_FALSE(main.IsIconic());
    EXPECT_TRUE(main.IsWindowVisible());
    main.DestroyWindow();
    EXPECT_FALSE(IsWindow(main.m_hWnd));
}

class CViewerWnd : public CWnd {
public:
    std::vector<std::string> m_dropped;
    void OnDropFiles(HDROP drop) {
        const UINT count = DragQueryFile(drop, 0xFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            char name[128];
            DragQueryFile(drop, i, name, sizeof(name));
            m_dropped.push_back(name);
        }
        DragFinish(drop);
    }
    void OnPaint() {
        CPaintDC dc(this);
        m_paints++;
    }
    int m_paints = 0;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CViewerWnd, CWnd)
ON_WM_DROPFILES()
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(DialogTest, PlainWindowsOfAClassTakeDroppedFilesAndEraseToTheirBackground) {
    const char* windowClass =
        AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_HAND), HBRUSH(GetStockObject(BLACK_BRUSH)));
    EXPECT_EQ(AfxRegisterWndClass(CS_DBLCLKS, LoadCursor(nullptr, IDC_HAND), HBRUSH(GetStockObject(BLACK_BRUSH))),
              std::string(windowClass));
    CViewerWnd viewer;
    ASSERT_TRUE(
        viewer.CreateEx(WS_EX_ACCEPTFILES, windowClass, "", WS_POPUP | WS_BORDER, 0, 0, 320, 240, m_dialog.m_hWnd));
    EXPECT_FALSE(viewer.IsWindowVisible());
    EXPECT_EQ(viewer.widget()->cursor().shape(), Qt::PointingHandCursor);
    RECT client{};
    viewer.GetClientRect(&client);
    EXPECT_EQ(client.right, 320);

    // A fill, then a paint that erases to the class's black.
    HDC dc = viewer.GetDC();
    HBRUSH grey = CreateSolidBrush(RGB(162, 162, 162));
    RECT area{10, 10, 20, 20};
    FillRect(dc, &area, grey);
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(162, 162, 162));
    EXPECT_EQ(GetPixel(dc, 20, 20), GetPixel(dc, 25, 25)) << "right and bottom excluded";
    viewer.ReleaseDC(dc);
    EXPECT_TRUE(DeleteObject(grey));
    EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_BRUSH))) << "stock objects stay";
    viewer.Invalidate();
    viewer.UpdateWindow();
    EXPECT_EQ(viewer.m_paints, 1);
    dc = viewer.GetDC();
    EXPECT_EQ(GetPixel(dc, 15, 15), RGB(0, 0, 0));
    viewer.ReleaseDC(dc);

    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/1.DIB"), QUrl::fromLocalFile("/tmp/2.BMP"), QUrl("https://x/y")});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewer.widget(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewer.widget(), &drop);
    EXPECT_EQ(viewer.m_dropped, (std::vector<std::string>{"/tmp/1.DIB", "/tmp/2.BMP"})) << "local files only";
    viewer.DragAcceptFiles(FALSE);
    QApplication::sendEvent(viewer.widget(), &drop);
    EXPECT_EQ(viewer.m_dropped.size(), 2u) << "no longer accepted";
    viewer.DestroyWindow();
}

TEST_F(DialogTest, CenterOverWindowRows) {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    ASSERT_GT(screenWidth, 300);
    QWidget* frame = m_dialog.frameWidget();
    struct Row {
        int width, height;
    };
    for (const Row row : {Row{300, 200}, Row{301, 201}, Row{299, 99}, Row{screenWidth + 40, 50}}) {
        frame->setFixedSize(row.width, row.height);
        CenterOverWindow(nullptr, &m_dialog, FALSE);
        RECT placed{};
        m_dialog.GetWindowRect(&placed);
        const int dx = (screenWidth - row.width) / 2;
        const int dy = (screenHeight - row.height) / 2;
        const int left = dx < 0 || dy < 0 ? std::max(dx, 0) : dx;
        EXPECT_EQ(placed.left, (left + 4) & ~7) << row.width;
        EXPECT_EQ(placed.top, dx < 0 || dy < 0 ? std::max(dy, 0) : dy) << row.width;
        EXPECT_EQ(placed.left % 8, 0);
        EXPECT_EQ(placed.right - placed.left, row.width) << "the size stays";
    }
    // Over a smaller window: the screen decides.
    HWND small = qv::gdi::createPlainWindow("small", 100, 100);
    frame->setFixedSize(300, 200);
    CenterOverWindow(small, m_dialog.m_hWnd, FALSE);
    RECT placed{};
    m_dialog.GetWindowRect(&placed);
    EXPECT_EQ(placed.left, (((screenWidth - 300) / 2) + 4) & ~7);
    DestroyWindow(small);
}

class CGroupsDlg : public CDialog {
public:
    CGroupsDlg() : CDialog(503) {}
    int m_nRelativeTo = 1;
    int m_nSpeed = 0;
    int m_paints = 0;
    void OnPaint() {
        CPaintDC dc(this);
        ++m_paints;
    }

protected:
    void DoDataExchange(CDataExchange* exchange) override {
        DDX_Radio(exchange, 201, m_nRelativeTo);
        DDX_Radio(exchange, 203, m_nSpeed);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CGroupsDlg, CDialog)
ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(DialogTest, ADialogThatOnlyPaintsGetsWmPaint) {
    CGroupsDlg dialog;
    ASSERT_TRUE(dialog.Create(503));
    dialog.ShowWindow(SW_SHOW);
    for (int round = 0; round < 100 && dialog.m_paints == 0; ++round) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    EXPECT_GE(dialog.m_paints, 1) << "no drawing outside the paint made a surface first";
    dialog.DestroyWindow();
}

TEST_F(DialogTest, AGroupedTextEndsARadioGroupAndCheckedRadiosCanBeCleared) {
    CGroupsDlg dialog;
    ASSERT_TRUE(dialog.Create(503));
    EXPECT_TRUE(control<QRadioButton>(dialog, 202)->isChecked());
    EXPECT_TRUE(control<QRadioButton>(dialog, 203)->isChecked());
    control<QRadioButton>(dialog, 204)->click();
    EXPECT_TRUE(control<QRadioButton>(dialog, 202)->isChecked()) << "the text began a new group";
    control<QRadioButton>(dialog, 201)->click();
    EXPECT_FALSE(control<QRadioButton>(dialog, 202)->isChecked()) << "within a group only one";
    ASSERT_TRUE(dialog.UpdateData(TRUE));
    EXPECT_EQ(dialog.m_nRelativeTo, 0);
    EXPECT_EQ(dialog.m_nSpeed, 1);

    dialog.CheckDlgButton(201, BST_UNCHECKED);
    EXPECT_EQ(dialog.IsDlgButtonChecked(201), BST_UNCHECKED) << "a checked auto radio can be cleared";
    EXPECT_EQ(dialog.GetCheckedRadioButton(201, 202), 0);
    dialog.m_nSpeed = -1;
    dialog.UpdateData(FALSE);
    EXPECT_FALSE(control<QRadioButton>(dialog, 203)->isChecked() || control<QRadioButton>(dialog, 204)->isChecked())
        << "-1 checks none";
    dialog.CheckRadioButton(203, 204, 204);
    EXPECT_EQ(dialog.GetCheckedRadioButton(203, 204), 204);
    control<QRadioButton>(dialog, 203)->click();
    EXPECT_EQ(dialog.GetCheckedRadioButton(203, 204), 203) << "still exclusive";

    auto* list = static_cast<CListBox*>(dialog.GetDlgItem(205));
    list->AddString("one");
    EXPECT_EQ(list->SetCurSel(0), 0);
    EXPECT_EQ(list->SetCurSel(-1), LB_ERR) << "clearing the selection returns LB_ERR";
    EXPECT_EQ(list->GetCurSel(), LB_ERR);
    EXPECT_EQ(list->SetCurSel(1), LB_ERR);
    dialog.DestroyWindow();
}

TEST(DialogFixtureCheck, AWindowLeftBehindIsReported) {
    struct Probe : qvtest::DialogFixture {
        void TestBody() override {}
        using DialogFixture::SetUp;
        using DialogFixture::TearDown;
    };
    Probe probe;
    probe.SetUp();
    const HWND forgotten = qv::gdi::createPlainWindow("forgotten", 10, 10);
    EXPECT_NONFATAL_FAILURE(probe.TearDown(), "a window was left behind: QWidget \"forgotten\"");
    DestroyWindow(forgotten);
}

TEST_F(DialogTest, TheRealFileDialogSplitsPatternsAndOpenChangesTheDirectory) {
    const std::filesystem::path start = std::filesystem::current_path();
    qvtest::TempDir dir;
    std::filesystem::create_directory(dir.file("tools"));
    const std::string program = dir.write("tools/run.exe", "MZ");
    std::filesystem::current_path(dir.path());
    qv::ui::setAnswerer(nullptr); // Qt's own dialog
    struct Row {
        DWORD flags;
        std::filesystem::path directoryAfter;
    };
    for (const Row& row : {Row{OFN_HIDEREADONLY | OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT, dir.path()},
                           Row{OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, dir.file("tools")}}) {
        std::filesystem::current_path(dir.path());
        QStringList filters;
        QTimer::singleShot(0, [&] {
            auto* shown = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(shown, nullptr);
            filters = shown->nameFilters();
            shown->selectFile(QString::fromStdString(program));
            QMetaObject::invokeMethod(shown, "accept");
        });
        CFileDialog browse(TRUE, "exe", "*.exe;*.com;*.pif;*.bat", row.flags, "Executables|*.exe|All|*.*||");
        EXPECT_EQ(browse.DoModal(), IDOK);
        EXPECT_EQ(browse.GetPathName(), program);
        ASSERT_FALSE(filters.isEmpty());
        EXPECT_EQ(filters[0], "*.exe *.com *.pif *.bat") << "one filter of four patterns";
        EXPECT_EQ(std::filesystem::current_path(), row.directoryAfter) << row.flags;
    }
    qv::ui::setAnswerer(&m_answers);
    std::filesystem::current_path(start);
}

} // namespace
