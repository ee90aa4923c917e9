// The message dialog offscreen: the first 1023 bytes of its file, CR LF lines, a NUL ending the text,
// the missing-file message, and text that is binary or not UTF-8.
#include "editor/message_dlg.h"
#include "editor/message_dlg_ids.h"

#include "ui/app_offscreen.h"

#include <QPlainTextEdit>
#include <QScrollBar>

#include <string>

namespace {

struct Shown {
    int result = 0;
    std::string caption;
    std::string text;
    int lines = 0;
    bool readOnly = false;
    bool scrolls = false;
    bool focusOnOk = false;
};

class MessageDialog : public qvtest::OffscreenAppTest {
protected:
    // Runs the dialog on fileName and closes it with OK, as the user would.
    Shown show(const std::string& fileName) {
        Shown shown;
        m_answers.answerDialog([&shown](CDialog& dialog) {
            auto* edit = static_cast<QPlainTextEdit*>(dialog.GetDlgItem(IDC_MESSAGE_TEXT)->widget());
            shown.caption = dialog.GetWindowText();
            shown.text = dialog.GetDlgItemText(IDC_MESSAGE_TEXT);
            shown.lines = edit->blockCount();
            shown.readOnly = edit->isReadOnly();
            shown.scrolls = edit->verticalScrollBar()->maximum() > 0;
            shown.focusOnOk = dialog.frameWidget()->focusWidget() == dialog.GetDlgItem(IDOK)->widget();
            qvtest::press(dialog, IDOK);
        });
        CMessageDlg dialog(nullptr, fileName);
        shown.result = dialog.DoModal();
        return shown;
    }
};

TEST_F(MessageDialog, ShowsTheFileReadOnlyWithOneLinePerLine) {
    m_dir.write("12.TXT", "First line\r\nSecond line\r\nThird");
    const Shown shown = show("12.TXT");
    EXPECT_EQ(shown.result, IDOK);
    EXPECT_EQ(shown.caption, "Message:");
    EXPECT_EQ(shown.text, "First line\r\nSecond line\r\nThird");
    EXPECT_EQ(shown.lines, 3);
    EXPECT_TRUE(shown.readOnly);
    EXPECT_TRUE(shown.focusOnOk);
    EXPECT_TRUE(m_answers.messageBoxes().empty());
    EXPECT_EQ(m_answers.dialogsShown(), std::vector<UINT>{IDD_MESSAGE});
}

TEST_F(MessageDialog, ManyLinesScrollVertically) {
    std::string text;
    for (int line = 0; line < 40; ++line) {
        text += "line " + std::to_string(line) + "\r\n";
    }
    m_dir.write("long.TXT", text);
    const Shown shown = show("long.TXT");
    EXPECT_EQ(shown.lines, 41);
    EXPECT_TRUE(shown.scrolls);
}

TEST_F(MessageDialog, AtMost1023BytesAreShown) {
    const std::string exact(CMessageDlg::kMaxTextBytes, 'x');
    m_dir.write("exact.TXT", exact);
    EXPECT_EQ(show("exact.TXT").text, exact);
    m_dir.write("longer.TXT", exact + "y");
    EXPECT_EQ(show("longer.TXT").text, exact);
}

TEST_F(MessageDialog, NulEndsTheText) {
    m_dir.write("nul.TXT", std::string("0123456789\0hidden", 17));
    EXPECT_EQ(show("nul.TXT").text, "0123456789");
}

TEST_F(MessageDialog, EmptyFileOpensEmptyWithoutAMessage) {
    m_dir.write("empty.TXT", "");
    EXPECT_EQ(show("empty.TXT").text, "");
    EXPECT_TRUE(m_answers.messageBoxes().empty());
}

TEST_F(MessageDialog, MissingFileIsReportedAndTheDialogOpensEmpty) {
    const Shown shown = show("7.TXT");
    ASSERT_EQ(m_answers.messageBoxes().size(), 1u);
    EXPECT_EQ(m_answers.messageBoxes()[0].text, "Message file error!");
    EXPECT_EQ(m_answers.messageBoxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(shown.result, IDOK);
    EXPECT_EQ(shown.text, "");
}

TEST_F(MessageDialog, TextThatIsNotUtf8ShowsEveryByteAsACharacter) {
    m_dir.write("latin.TXT", "caf\xE9 \xA3 5");
    EXPECT_EQ(show("latin.TXT").text, "caf\xC3\xA9 \xC2\xA3 5");

    std::string binary;
    for (int byte = 1; byte < 256; ++byte) {
        binary += char(byte);
    }
    m_dir.write("binary.TXT", binary);
    const Shown shown = show("binary.TXT");
    EXPECT_EQ(shown.result, IDOK);
    EXPECT_FALSE(shown.text.empty());
}

TEST_F(MessageDialog, Utf8CharacterCutByTheLimitIsLeftOut) {
    const std::string text = std::string(CMessageDlg::kMaxTextBytes - 1, 'a') + "\xC3\xA9";
    m_dir.write("cut.TXT", text);
    EXPECT_EQ(show("cut.TXT").text, std::string(CMessageDlg::kMaxTextBytes - 1, 'a'));
}

} // namespace
