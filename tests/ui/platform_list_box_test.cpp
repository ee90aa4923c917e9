// The list box control on its list view: a million lines without an item per line, changes by the
// program that do not notify, and the notifications of the user's own selection and double click.
#include "support/dialog_fixture.h"

#include <qvplatform/afxwin.h>
#include <qvplatform/resource_script.h>

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QListView>

#include <string>
#include <vector>

namespace {

constexpr int kList = 205;

// Dialog 503 of the fixtures, whose list 205 is not sorted; it counts the list's notifications.
class ListDialog : public CDialog {
public:
    ListDialog() : CDialog(503) { Create(503); }
    CListBox& list() { return *static_cast<CListBox*>(GetDlgItem(kList)); }
    QAbstractItemView* view() { return qobject_cast<QAbstractItemView*>(qv::gdi::widgetOf(list().m_hWnd)); }

    int m_selectionChanges = 0;
    int m_doubleClicks = 0;

protected:
    void OnSelChange() { ++m_selectionChanges; }
    void OnDblClk() { ++m_doubleClicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ListDialog, CDialog)
ON_LBN_SELCHANGE(kList, OnSelChange)
ON_LBN_DBLCLK(kList, OnDblClk)
END_MESSAGE_MAP()

class ListBox : public qvtest::DialogFixture {
protected:
    static void SetUpTestSuite() { qv::ui::setResourceRoot(QUORVEX_SOURCE_DIR "/tests/ui/fixtures"); }
};

std::string lineOf(int i) {
    return std::to_string(i) + "\t" + std::to_string(i * 7) + "\t-1\t" + std::to_string(i % 1000);
}

TEST_F(ListBox, AMillionLinesAreHeldAndChangedAnywhere) {
    ListDialog dialog;
    CListBox& list = dialog.list();
    ASSERT_NE(qobject_cast<QListView*>(dialog.view()), nullptr);
    constexpr int kLines = 1000000;
    EXPECT_GE(list.InitStorage(kLines, kLines * 20), kLines);
    for (int i = 0; i < kLines; ++i) {
        ASSERT_EQ(list.AddString(lineOf(i).c_str()), i);
    }
    EXPECT_EQ(list.GetCount(), kLines);
    std::string text;
    EXPECT_EQ(list.GetText(kLines - 1, text), int(lineOf(kLines - 1).size()));
    EXPECT_EQ(text, lineOf(kLines - 1));

    EXPECT_EQ(list.SetCurSel(kLines - 1), kLines - 1);
    EXPECT_EQ(list.SetTopIndex(kLines - 5), 0);
    EXPECT_EQ(list.InsertString(500000, "inserted"), 500000);
    EXPECT_EQ(list.DeleteString(10), kLines);
    list.GetText(499999, text);
    EXPECT_EQ(text, "inserted");
    list.GetText(500000, text);
    EXPECT_EQ(text, lineOf(500000));
    list.GetText(10, text);
    EXPECT_EQ(text, lineOf(11));
    EXPECT_EQ(list.GetCurSel(), kLines - 1) << "the selected line moved with the lines before it";
    list.GetText(list.GetCurSel(), text);
    EXPECT_EQ(text, lineOf(kLines - 1));
    EXPECT_EQ(dialog.m_selectionChanges, 0) << "changes by the program do not notify";
    list.ResetContent();
    EXPECT_EQ(list.GetCount(), 0);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    dialog.DestroyWindow();
}

TEST_F(ListBox, LinesKeepTheirBytesAndTheSelectionRulesHold) {
    ListDialog dialog;
    CListBox& list = dialog.list();
    const std::vector<std::string> lines = {"", "\xff\xfe not text", "a\tb", std::string(255, 'x')};
    for (const std::string& line : lines) {
        list.AddString(line.c_str());
    }
    for (int i = 0; i < int(lines.size()); ++i) {
        std::string text;
        EXPECT_EQ(list.GetText(i, text), int(lines[i].size()));
        EXPECT_EQ(text, lines[i]);
        EXPECT_EQ(list.GetTextLen(i), int(lines[i].size()));
    }
    std::string text;
    EXPECT_EQ(list.GetText(4, text), LB_ERR);
    EXPECT_EQ(list.InsertString(5, "beyond"), LB_ERR);
    EXPECT_EQ(list.DeleteString(-1), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    EXPECT_EQ(list.SetCurSel(2), 2);
    EXPECT_EQ(list.SetCurSel(-1), LB_ERR);
    EXPECT_EQ(list.GetCurSel(), LB_ERR);
    EXPECT_EQ(list.SetCurSel(9), LB_ERR);
    EXPECT_EQ(list.FindStringExact(-1, "A\tB"), 2);
    dialog.DestroyWindow();
}

TEST_F(ListBox, TheUsersSelectionAndDoubleClickNotify) {
    ListDialog dialog;
    CListBox& list = dialog.list();
    list.AddString("one");
    list.AddString("two");
    QAbstractItemView* view = dialog.view();
    view->setCurrentIndex(view->model()->index(1, 0));
    EXPECT_EQ(dialog.m_selectionChanges, 1);
    EXPECT_EQ(list.GetCurSel(), 1);
    emit view->doubleClicked(view->model()->index(1, 0));
    EXPECT_EQ(dialog.m_doubleClicks, 1);
    dialog.DestroyWindow();
}

} // namespace
