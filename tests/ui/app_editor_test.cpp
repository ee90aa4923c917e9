// The macro editor and its Edit events dialog offscreen, on text event files: opening, OK and Cancel,
// selection, Modify, Delete, the validation of the four numbers and the event-entry commands.
#include "editor/edit_event_dlg.h"
#include "editor/editor_dlg.h"
#include "editor/editor_ids.h"
#include "editor/event_line.h"
#include "resources/app_strings.h"

#include "support/dialog_fixture.h"
#include "support/temp_dir.h"

#include <qvhooks.h>
#include <qvplatform/afxwin.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

namespace {

using qvtest::TempDir;
using Lines = std::vector<std::string>;
using Script = std::function<void(CEditorDlg&)>;

constexpr char kHeader[] = "# Quorvex macro event list\r\n# Message, Time, ParamL, ParamH\r\n";

Lines listLines(CEditorDlg& editor) {
    Lines lines;
    for (int i = 0; i < editor.m_listEvents.GetCount(); ++i) {
        std::string line;
        editor.m_listEvents.GetText(i, line);
        lines.push_back(line);
    }
    return lines;
}

std::string fileOf(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// Lines "1\t1\t1\t1" .. "n\tn\tn\tn".
Lines numbered(int count) {
    Lines lines;
    for (int i = 1; i <= count; ++i) {
        lines.push_back(FormatEventLine(uint16_t(i), uint32_t(i), uint16_t(i), uint16_t(i)));
    }
    return lines;
}

// The control that has the focus in the dialog's window (whether or not the window is active).
int focusedControl(CDialog& dialog) {
    QWidget* focused = dialog.frameWidget()->focusWidget();
    return focused ? focused->objectName().toInt() : -1;
}

// What the Edit events dialog showed when it opened.
struct Shown {
    std::string message, time, paramL, paramH, help, timeLabel;
};

class Editor : public qvtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        RegisterAppStrings();
    }

    // Runs the editor on a file holding text (none: a file that cannot be read), with script playing
    // the user; returns the dialog's result.
    int run(std::optional<std::string> text, Script script) {
        m_path = text ? m_dir.write("tempout.tmp", *text) : m_dir.file("missing/tempout.tmp");
        CEditorDlg editor(nullptr, m_path);
        m_answers.answerDialog([&](CDialog& dialog) { script(static_cast<CEditorDlg&>(dialog)); });
        return editor.DoModal();
    }
    static void press(CDialog& dialog, int id) { dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED)); }
    // The user picks line index.
    static void pick(CEditorDlg& editor, int index) {
        editor.m_listEvents.SetCurSel(index);
        editor.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EVENT_LIST, LBN_SELCHANGE), LPARAM(editor.m_listEvents.m_hWnd));
    }
    // The next Edit events dialog: fields (message, time, paramL, paramH; nullptr keeps one) are typed
    // in and button pressed; what the dialog showed when it opened is kept in shown.
    void answerEventDialog(std::array<const char*, 4> fields, int button, Shown* shown = nullptr) {
        m_answers.answerDialog([=](CDialog& dialog) {
            const int ids[] = {IDC_EVENT_MESSAGE, IDC_EVENT_TIME, IDC_EVENT_PARAML, IDC_EVENT_PARAMH};
            if (shown) {
                *shown = {dialog.GetDlgItemText(IDC_EVENT_MESSAGE), dialog.GetDlgItemText(IDC_EVENT_TIME),
                          dialog.GetDlgItemText(IDC_EVENT_PARAML),  dialog.GetDlgItemText(IDC_EVENT_PARAMH),
                          dialog.GetDlgItemText(IDC_EVENT_HELP),    dialog.GetDlgItemText(IDC_TIME_LABEL)};
            }
            for (int i = 0; i < 4; ++i) {
                if (fields[i]) {
                    dialog.SetDlgItemText(ids[i], fields[i]);
                }
            }
            press(dialog, button);
        });
    }

    std::string m_path;
};

TEST_F(Editor, OpensTheEventLinesWithoutCommentsAndOkWritesThemBack) {
    const Lines events = {"256\t1520400\t7745\t1", "257\t1520510\t7745\t1", "6000\t12\t1\t0"};
    Lines shown;
    EXPECT_EQ(run(kHeader + fileOf(events),
                  [&](CEditorDlg& editor) {
                      shown = listLines(editor);
                      EXPECT_EQ(editor.m_listEvents.GetCurSel(), LB_ERR);
                      EXPECT_EQ(editor.GetDlgItemText(IDC_MESSAGE_NAME), "");
                      press(editor, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(shown, events);
    EXPECT_EQ(TempDir::read(m_path), fileOf(events));
    EXPECT_TRUE(m_answers.messageTexts().empty());
}

TEST_F(Editor, ALineLongerThanTheListTakesBecomesSeveralLines) {
    const std::string longLine = std::string(255, '1') + std::string(255, '2') + "#3";
    Lines shown;
    run(fileOf({longLine, "4\t4\t4\t4"}), [&](CEditorDlg& editor) { shown = listLines(editor); });
    EXPECT_EQ(shown, (Lines{std::string(255, '1'), std::string(255, '2'), "4\t4\t4\t4"}))
        << "a piece that begins with # is a comment like any line";
}

TEST_F(Editor, HeaderOnlyOpensEmptyAndOkWritesAnEmptyFile) {
    EXPECT_EQ(run(kHeader, [](CEditorDlg& editor) { press(editor, IDOK); }), IDOK);
    EXPECT_EQ(TempDir::read(m_path), "");
}

TEST_F(Editor, CancelAfterChangesLeavesTheFileByteForByte) {
    const std::string text = kHeader + fileOf(numbered(3));
    EXPECT_EQ(run(text,
                  [](CEditorDlg& editor) {
                      pick(editor, 1);
                      press(editor, IDC_DELETE);
                      press(editor, IDCANCEL);
                  }),
              IDCANCEL);
    EXPECT_EQ(TempDir::read(m_path), text);
}

TEST_F(Editor, AnUnreadableFileOpensEmptyAndOkWritesWhatWasAdded) {
    const std::string writable = m_dir.file("later.tmp");
    EXPECT_EQ(run(std::nullopt,
                  [&](CEditorDlg& editor) {
                      EXPECT_EQ(editor.m_listEvents.GetCount(), 0);
                      answerEventDialog({"513", "1000", "320", "200"}, IDOK);
                      editor.m_strTextFile = writable; // the folder exists by OK
                      editor.SendMessage(WM_COMMAND, ID_MANUAL_ADD);
                      press(editor, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(m_answers.messageTexts(), Lines{"File error!"});
    EXPECT_EQ(m_answers.messageBoxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(TempDir::read(writable), "513\t1000\t320\t200\r\n");
}

TEST_F(Editor, AFileThatCannotBeWrittenAtOkKeepsItsOldContentsAndStillEndsWithOk) {
    const std::string text = kHeader + fileOf(numbered(2));
    EXPECT_EQ(run(text,
                  [&](CEditorDlg& editor) {
                      editor.m_strTextFile = m_dir.write("a-file", "") + "/tempout.tmp";
                      press(editor, IDOK);
                  }),
              IDOK);
    EXPECT_EQ(m_answers.messageTexts(), Lines{"File error!"});
    EXPECT_EQ(TempDir::read(m_path), text);
}

TEST_F(Editor, SelectionShowsTheMessageName) {
    const Lines events = {"513\t1\t2\t3", "6000\t12\t1\t0", "9999\t1\t1\t1", "no tab here"};
    const std::string names[] = {SZMESSAGESTRINGQVM(513), SZMESSAGESTRINGQVM(6000), "Unknown Message", ""};
    run(fileOf(events), [&](CEditorDlg& editor) {
        for (int i = 0; i < 4; ++i) {
            pick(editor, i);
            EXPECT_EQ(editor.GetDlgItemText(IDC_MESSAGE_NAME), names[i]) << events[i];
        }
        // Commands do not refresh it.
        press(editor, IDC_DELETE);
        EXPECT_EQ(editor.GetDlgItemText(IDC_MESSAGE_NAME), "");
        pick(editor, 0);
        answerEventDialog({"512", nullptr, nullptr, nullptr}, IDOK);
        press(editor, IDC_MODIFY);
        EXPECT_EQ(editor.GetDlgItemText(IDC_MESSAGE_NAME), names[0]);
    });
}

TEST_F(Editor, ModifyShowsTheNumbersUnsignedAndWritesThemSigned) {
    Shown shown;
    Lines after;
    run(fileOf({"1\t1\t1\t1", "513\t1000\t40000\t200", "3\t3\t3\t3"}), [&](CEditorDlg& editor) {
        answerEventDialog({nullptr, nullptr, nullptr, nullptr}, IDOK, &shown);
        pick(editor, 1);
        press(editor, IDC_MODIFY);
        after = listLines(editor);
        EXPECT_EQ(editor.m_listEvents.GetCurSel(), 1);
    });
    EXPECT_EQ(shown.message, "513");
    EXPECT_EQ(shown.time, "1000");
    EXPECT_EQ(shown.paramL, "40000");
    EXPECT_EQ(shown.paramH, "200");
    EXPECT_EQ(shown.help, "Chage the message, time/file and parameters.");
    EXPECT_EQ(shown.timeLabel, "Time:");
    EXPECT_EQ(after, (Lines{"1\t1\t1\t1", "513\t1000\t-25536\t200", "3\t3\t3\t3"}));
}

TEST_F(Editor, ModifyReadsSignedUnsignedAndSeparatedFormsAlike) {
    struct Case {
        const char* line;
        std::array<std::string, 4> fields;
    } cases[] = {{"-1\t4294967295\t-25536\t65535", {"65535", "4294967295", "40000", "65535"}},
                 {"256 ,, 1000 65\t1", {"256", "1000", "65", "1"}},
                 {"12", {"12", "0", "0", "0"}},
                 {"x\ty", {"0", "0", "0", "0"}}};
    for (const Case& c : cases) {
        Shown shown;
        run(fileOf({c.line}), [&](CEditorDlg& editor) {
            answerEventDialog({nullptr, nullptr, nullptr, nullptr}, IDCANCEL, &shown);
            pick(editor, 0);
            // as Modify
            editor.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EVENT_LIST, LBN_DBLCLK), LPARAM(editor.m_listEvents.m_hWnd));
            EXPECT_EQ(listLines(editor).size(), 1u);
        });
        EXPECT_EQ((std::array<std::string, 4>{shown.message, shown.time, shown.paramL, shown.paramH}), c.fields)
            << c.line;
    }
}

TEST_F(Editor, ModifyAndDeleteNeedASelectedLine) {
    run("", [](CEditorDlg& editor) {
        press(editor, IDC_MODIFY);
        press(editor, IDC_DELETE);
    });
    EXPECT_TRUE(m_answers.messageTexts().empty()) << "an empty list says nothing";
    EXPECT_TRUE(m_answers.dialogsShown() == std::vector<UINT>{IDD_EDITOR});
    run(fileOf(numbered(2)), [](CEditorDlg& editor) {
        press(editor, IDC_MODIFY);
        press(editor, IDC_DELETE);
        EXPECT_EQ(listLines(editor), numbered(2));
    });
    EXPECT_EQ(m_answers.messageTexts(), (Lines{"First select item to modify!", "First select item to delete!"}));
    EXPECT_EQ(m_answers.messageBoxes()[1].type, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(Editor, DeleteSelectsTheLineBefore) {
    struct Case {
        int lines, deleted, selected;
        Lines left;
    } cases[] = {{3, 0, 0, {numbered(3)[1], numbered(3)[2]}},
                 {3, 2, 1, {numbered(3)[0], numbered(3)[1]}},
                 {3, 1, 0, {numbered(3)[0], numbered(3)[2]}},
                 {1, 0, LB_ERR, {}}};
    for (const Case& c : cases) {
        run(fileOf(numbered(c.lines)), [&](CEditorDlg& editor) {
            pick(editor, c.deleted);
            press(editor, IDC_DELETE);
            EXPECT_EQ(listLines(editor), c.left);
            EXPECT_EQ(editor.m_listEvents.GetCurSel(), c.selected) << c.lines << " " << c.deleted;
        });
    }
}

TEST_F(Editor, EditEventsRefusesWhatIsNoFittingNumber) {
    struct Case {
        std::array<const char*, 4> fields; // message, time, paramL, paramH
        int refused;                       // the field that keeps the focus, 0 when accepted
    } cases[] = {
        {{"65536", "1", "1", "1"}, IDC_EVENT_MESSAGE},
        {{"", "1", "1", "1"}, IDC_EVENT_MESSAGE},
        {{"1", "", "1", "1"}, IDC_EVENT_TIME},
        {{"1", "1", "", "1"}, IDC_EVENT_PARAML},
        {{"1", "1", "1", "-1"}, IDC_EVENT_PARAMH},
        {{"1", "4294967296", "1", "1"}, IDC_EVENT_TIME},
        {{"1", "12a", "1", "1"}, IDC_EVENT_TIME},
        {{"70000", "1", "1", "x"}, IDC_EVENT_MESSAGE}, // message is read first
        {{"1", "1", "70000", "x"}, IDC_EVENT_PARAMH},  // then paramH, paramL, time
        {{" 65535\t", "4294967295", "0", "+7"}, 0},
    };
    for (const Case& c : cases) {
        m_answers.clear();
        CEditEventDlg dialog;
        int focus = -1;
        bool stayedOpen = false;
        m_answers.answerDialog([&](CDialog& shown) {
            const int ids[] = {IDC_EVENT_MESSAGE, IDC_EVENT_TIME, IDC_EVENT_PARAML, IDC_EVENT_PARAMH};
            for (int i = 0; i < 4; ++i) {
                shown.SetDlgItemText(ids[i], c.fields[i]);
            }
            press(shown, IDOK);
            stayedOpen = !shown.HasEnded();
            focus = focusedControl(shown);
        });
        const int result = dialog.DoModal();
        if (c.refused) {
            EXPECT_TRUE(stayedOpen) << c.fields[0] << " " << c.fields[1];
            EXPECT_EQ(m_answers.messageTexts(), Lines{"Please enter an integer."});
            EXPECT_EQ(focus, c.refused) << c.fields[0] << " " << c.fields[1];
            EXPECT_EQ(result, IDCANCEL);
        } else {
            EXPECT_EQ(result, IDOK);
            EXPECT_TRUE(m_answers.messageTexts().empty());
            EXPECT_EQ(dialog.m_nMessage, 65535);
            EXPECT_EQ(dialog.m_dwTime, 4294967295u);
            EXPECT_EQ(dialog.m_nParamH, 7);
        }
    }
}

TEST_F(Editor, EditEventsOpensWithTheTimeFieldFocused) {
    int focus = -1;
    CEditEventDlg dialog;
    m_answers.answerDialog([&](CDialog& shown) { focus = focusedControl(shown); });
    dialog.DoModal();
    EXPECT_EQ(focus, IDC_EVENT_TIME);
}

// One command of the pop-ups in a list: its presets, and the lines and selection it leaves.
struct Insertion {
    const char* name;
    UINT command;
    Lines before;
    int selected;                       // -1: none
    std::array<const char*, 4> entered; // typed into message, time, paramL, paramH (nullptr: kept)
    int button;
    Shown preset;
    Lines after;
    int selectedAfter;
};

const std::string kPictureHelp =
    "File must contain the name of the bitmap file (numerical only) no extention, ie.:33 is 33.DIB file.";
const std::string kKeyHelp = "paramL=virtual-key code, paramH=repeat count";
const std::string kDefaultHelp = "Chage the message, time/file and parameters.";

Lines withInserted(Lines lines, int at, const Lines& inserted) {
    lines.insert(lines.begin() + at, inserted.begin(), inserted.end());
    return lines;
}

const Lines kTen = numbered(10);
const Lines kClick = {"513\t7\t320\t200", "514\t7\t320\t200", "513\t7\t320\t200", "514\t7\t320\t200"};

const std::vector<Insertion> kInsertions = {
    {"KeyPressIntoAnEmptyList",
     ID_ADD_KEY_PRESS,
     {},
     -1,
     {nullptr, "0", "65", nullptr},
     IDOK,
     {"256", "0", "0", "1", kKeyHelp, "Time:"},
     {"256\t0\t65\t1", "257\t0\t65\t1"},
     1},
    {"KeyPressIgnoresTheMessageField",
     ID_ADD_KEY_PRESS,
     numbered(1),
     0,
     {"999", "5", "65", "2"},
     IDOK,
     {"256", "0", "0", "1", kKeyHelp, "Time:"},
     {numbered(1)[0], "256\t5\t65\t2", "257\t5\t65\t2"},
     2},
    {"ClickAfterLineFourOfTen",
     ID_ADD_MOUSE_CLICK,
     kTen,
     4,
     {nullptr, "7", "320", "200"},
     IDOK,
     {"515", "0", "0", "0", "", "Time:"},
     withInserted(kTen, 5, kClick),
     8},
    {"ClickWithTheMessageChangedStillDoubleClicks",
     ID_ADD_MOUSE_CLICK,
     kTen,
     4,
     {"513", "7", "320", "200"},
     IDOK,
     {"515", "0", "0", "0", "", "Time:"},
     withInserted(kTen, 5, kClick),
     8},
    {"PictureWithNothingSelectedSelectsLineZeroFirst",
     ID_SHOW_PICTURE,
     numbered(3),
     -1,
     {nullptr, "33", nullptr, nullptr},
     IDCANCEL,
     {"6000", "0", "5", "0", kPictureHelp, "File:"},
     numbered(3),
     0},
    {"PictureAfterLineZero",
     ID_SHOW_PICTURE,
     numbered(3),
     -1,
     {nullptr, "33", nullptr, nullptr},
     IDOK,
     {"6000", "0", "5", "0", kPictureHelp, "File:"},
     withInserted(numbered(3), 1, {"6000\t33\t5\t0"}),
     1},
    {"MessageBox",
     ID_ADD_MESSAGE_BOX,
     {},
     -1,
     {nullptr, "12", nullptr, nullptr},
     IDOK,
     {"6000", "0", "1", "0",
      "File must contain the name of the text file (numerical only) no extention, ie.:12 is 12.TXT file.", "File:"},
     {"6000\t12\t1\t0"},
     0},
    {"Video",
     ID_SHOW_VIDEO,
     numbered(2),
     1,
     {nullptr, "12", nullptr, nullptr},
     IDOK,
     {"6000", "0", "4", "0",
      "File must contain the name of the video file (numerical only) no extention, ie.:12 is 12.AVI file.", "File:"},
     withInserted(numbered(2), 2, {"6000\t12\t4\t0"}),
     2},
    {"Sound",
     ID_PLAY_SOUND,
     numbered(2),
     0,
     {nullptr, "12", nullptr, nullptr},
     IDOK,
     {"6000", "0", "3", "0",
      "File must contain the name of the sound file (numerical only) no extention, ie.:12 is 12.WAV file.", "File:"},
     withInserted(numbered(2), 1, {"6000\t12\t3\t0"}),
     1},
    {"ManualAddTakesTheFieldsAsEntered",
     ID_MANUAL_ADD,
     numbered(2),
     0,
     {"40000", "4294967295", "65535", "1"},
     IDOK,
     {"0", "0", "0", "0", kDefaultHelp, "Time:"},
     withInserted(numbered(2), 1, {"-25536\t4294967295\t-1\t1"}),
     1},
    {"MoveToPoint",
     ID_ADD_MOUSE_MOVE,
     numbered(1),
     0,
     {nullptr, "9", "640", "480"},
     IDOK,
     {"512", "0", "0", "0", "", "Time:"},
     {numbered(1)[0], "512\t9\t640\t480"},
     1},
};

class InsertionTable : public Editor, public ::testing::WithParamInterface<Insertion> {};

TEST_P(InsertionTable, InsertsAfterTheSelectedLine) {
    const Insertion& c = GetParam();
    Shown shown;
    run(fileOf(c.before), [&](CEditorDlg& editor) {
        answerEventDialog(c.entered, c.button, &shown);
        if (c.selected >= 0) {
            pick(editor, c.selected);
        }
        editor.SendMessage(WM_COMMAND, c.command);
        EXPECT_EQ(listLines(editor), c.after);
        EXPECT_EQ(editor.m_listEvents.GetCurSel(), c.selectedAfter);
    });
    EXPECT_EQ(m_answers.dialogsShown(), (std::vector<UINT>{IDD_EDITOR, IDD_EDIT_EVENT}));
    EXPECT_EQ(shown.message, c.preset.message);
    EXPECT_EQ(shown.time, c.preset.time);
    EXPECT_EQ(shown.paramL, c.preset.paramL);
    EXPECT_EQ(shown.paramH, c.preset.paramH);
    EXPECT_EQ(shown.timeLabel, c.preset.timeLabel);
    if (c.preset.help.empty()) {
        // The mouse commands explain the two positions in words of their own.
        EXPECT_NE(shown.help.find("(X)"), std::string::npos) << shown.help;
        EXPECT_NE(shown.help.find("(Y)"), std::string::npos) << shown.help;
    } else {
        EXPECT_EQ(shown.help, c.preset.help);
    }
}

INSTANTIATE_TEST_SUITE_P(EventEntry, InsertionTable, ::testing::ValuesIn(kInsertions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Editor, TypeTextOnlyPointsToTheKeystrokeCommands) {
    run(fileOf(numbered(2)), [](CEditorDlg& editor) {
        editor.SendMessage(WM_COMMAND, ID_ADD_TYPE_TEXT);
        EXPECT_EQ(listLines(editor), numbered(2));
        EXPECT_EQ(editor.m_listEvents.GetCurSel(), LB_ERR);
    });
    EXPECT_EQ(m_answers.messageTexts(), Lines{"Use: Macro|Send keystrokes only command!"});
    EXPECT_EQ(m_answers.dialogsShown(), std::vector<UINT>{IDD_EDITOR});
}

TEST_F(Editor, PopUpMenusHoldTheEventEntryCommands) {
    CMenu special;
    ASSERT_TRUE(special.LoadMenu(IDR_SPECIAL_MENU));
    CMenu* items = special.GetSubMenu(0);
    ASSERT_NE(items, nullptr);
    const std::pair<UINT, const char*> specialItems[] = {{ID_ADD_MESSAGE_BOX, "Add &message box..."},
                                                         {ID_SHOW_PICTURE, "&Show a picture..."},
                                                         {ID_SHOW_VIDEO, "&Show a video..."},
                                                         {ID_PLAY_SOUND, "&Play sound..."}};
    ASSERT_EQ(items->GetMenuItemCount(), 4);
    for (int i = 0; i < 4; ++i) {
        std::string text;
        items->GetMenuString(UINT(i), text, MF_BYPOSITION);
        EXPECT_EQ(items->GetMenuItemID(i), specialItems[i].first);
        EXPECT_EQ(text, specialItems[i].second);
    }

    CMenu add;
    ASSERT_TRUE(add.LoadMenu(IDR_ADD_MENU));
    items = add.GetSubMenu(0);
    ASSERT_EQ(items->GetMenuItemCount(), 4);
    EXPECT_EQ(items->GetMenuItemID(0), UINT(ID_MANUAL_ADD));
    EXPECT_TRUE(items->GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR);
    const std::pair<const char*, std::pair<UINT, UINT>> submenus[] = {
        {"Add &mouse event", {ID_ADD_MOUSE_MOVE, ID_ADD_MOUSE_CLICK}},
        {"Add &keyboard event...", {ID_ADD_KEY_PRESS, ID_ADD_TYPE_TEXT}}};
    for (int i = 0; i < 2; ++i) {
        std::string text;
        items->GetMenuString(UINT(i + 2), text, MF_BYPOSITION);
        EXPECT_EQ(text, submenus[i].first);
        CMenu* sub = items->GetSubMenu(i + 2);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->GetMenuItemID(0), submenus[i].second.first);
        EXPECT_EQ(sub->GetMenuItemID(1), submenus[i].second.second);
    }
    std::string text;
    items->GetSubMenu(2)->GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, "&Click or DoubleClick at...");
    items->GetSubMenu(3)->GetMenuString(ID_ADD_TYPE_TEXT, text, MF_BYCOMMAND);
    EXPECT_EQ(text, "&Type text...");
}

TEST_F(Editor, ButtonsOpenTheirPopUpUnderThemAndTheChosenCommandRuns) {
    struct Case {
        int button;
        UINT chosen;
        UINT dialogs; // Edit events dialogs shown
    } cases[] = {{IDC_SPECIAL, ID_SHOW_PICTURE, 1}, {IDC_ADD, ID_ADD_KEY_PRESS, 1}, {IDC_ADD, 0, 0}};
    for (const Case& c : cases) {
        m_answers.clear();
        RECT button{};
        HWND owner = nullptr;
        Lines after;
        run(fileOf(numbered(1)), [&](CEditorDlg& editor) {
            editor.GetDlgItem(c.button)->GetWindowRect(&button);
            owner = editor.m_hWnd;
            if (c.dialogs) {
                answerEventDialog({nullptr, "33", nullptr, nullptr}, IDOK);
            }
            m_answers.answerPopupMenu(c.chosen);
            press(editor, c.button);
            after = listLines(editor);
        });
        ASSERT_EQ(m_answers.popupMenus().size(), 1u);
        const qv::ui::PopupMenuQuestion& asked = m_answers.popupMenus()[0];
        EXPECT_EQ(asked.owner, owner);
        EXPECT_EQ(asked.x, button.left);
        EXPECT_EQ(asked.y, button.bottom);
        EXPECT_EQ(asked.flags, TPM_LEFTALIGN | TPM_RIGHTBUTTON);
        EXPECT_EQ(m_answers.dialogsShown().size(), 1 + c.dialogs);
        EXPECT_EQ(after.size(), 1u + (c.chosen == ID_SHOW_PICTURE ? 1 : c.chosen ? 2 : 0));
    }
}

TEST(EventLine, FormatsSixteenBitValuesSignedAndTheTimeUnsigned) {
    EXPECT_EQ(FormatEventLine(513, 27451230, 320, 200), "513\t27451230\t320\t200");
    EXPECT_EQ(FormatEventLine(40000, 4294967295u, 65535, 32768), "-25536\t4294967295\t-1\t-32768");
    EXPECT_EQ(FormatEventLine(65535, 0, 0, 0).size(), 8u);
    EXPECT_LE(FormatEventLine(32768, 4294967295u, 32768, 32768).size(), 31u);
}

} // namespace
