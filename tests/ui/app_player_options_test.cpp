// The player and recorder options dialog offscreen: the options both ways, Reset, Browse, Select with
// the window picker, both Test >> buttons, and the limits.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_dlg.h"
#include "dialogs/player_options_dlg.h"
#include "dialogs/player_options_ids.h"
#include "resources/app_strings.h"

#include "support/clean_engine.h"
#include "support/dialog_fixture.h"

#include <macro_fields.h>
#include <qvplatform/afxwin.h>
#include <qvplatform/windows_memory.h>

#include <QPushButton>

#include <functional>

namespace {

void press(CDialog& dialog, int id) {
    static_cast<QPushButton*>(dialog.GetDlgItem(id)->widget())->click();
}
CButton* button(CDialog& dialog, int id) {
    return static_cast<CButton*>(dialog.GetDlgItem(id));
}

class PlayerOptions : public qvtest::DialogFixture {
protected:
    void SetUp() override {
        qvtest::DialogFixture::SetUp();
        setenv("XDG_CONFIG_HOME", m_dir.file("config").c_str(), 1);
        RegisterAppStrings();
        m_window = new CMainDlg("");
    }
    void TearDown() override {
        m_answers.answerMessageBox(IDNO);
        ::SendMessage(m_window->m_hWnd, WM_CLOSE, 0, 0);
        delete m_window;
        m_answers.clear();
        qvtest::DialogFixture::TearDown();
    }
    // Opens the dialog, hands it to script, and returns whether the main window's execute-first box ends
    // checked.
    void open(std::function<void(CDialog&)> script) {
        m_answers.answerDialog(std::move(script));
        ::SendMessage(m_window->m_hWnd, WM_COMMAND, ID_PLAYER_OPTIONS, 0);
    }
    bool executeFirstChecked() {
        return static_cast<CButton*>(m_window->GetDlgItem(IDC_EXECUTE_FIRST_CHECK))->GetCheck() == 1;
    }

    qvtest::CleanEngine m_engine;
    qv::windows::MemoryWindows m_windows;
    CMainDlg* m_window = nullptr;
};

TEST_F(PlayerOptions, TheOptionsGoIntoTheDialogAndComeBackOnOk) {
    struct Row {
        const char* name;
        uint16_t showMode;
        uint16_t flags;
        const char* shownMode;
        std::vector<int> checked; // check boxes and the radio button shown checked
        std::function<void(CDialog&)> edit;
        uint16_t showModeAfter;
        uint16_t flagsAfter;
    };
    const auto nothing = [](CDialog&) {};
    const std::vector<Row> rows = {
        {"mode 0 shows maximised", 0, 0x0000, "ShowMaximized", {IDC_PLAYER_RELATIVE_TO_DESKTOP}, nothing, 3, 0x0000},
        {"normal",
         1,
         OPT_RECORD_KEYBOARD | OPT_LOOP,
         "ShowNormal",
         {IDC_PLAYER_KEYBOARD_EVENTS, IDC_PLAYER_LOOP, IDC_PLAYER_RELATIVE_TO_DESKTOP},
         nothing,
         1,
         OPT_RECORD_KEYBOARD | OPT_LOOP},
        {"minimised, every box",
         2,
         0x3C60 | OPT_RECORD_KEYBOARD,
         "ShowMinimized",
         {IDC_PLAYER_KEYBOARD_EVENTS, IDC_PLAYER_MOUSE_EVENTS, IDC_PLAYER_PLAY_FAST, IDC_PLAYER_LOOP,
          IDC_PLAYER_SHELL_EXECUTE, IDC_PLAYER_RELATIVE_TO_APP},
         nothing,
         2,
         0x3C60 | OPT_RECORD_KEYBOARD},
        {"the application chosen, other bits kept",
         3,
         0xC00C,
         "ShowMaximized",
         {IDC_PLAYER_RELATIVE_TO_DESKTOP},
         [](CDialog& d) {
             d.CheckRadioButton(IDC_PLAYER_RELATIVE_TO_APP, IDC_PLAYER_RELATIVE_TO_DESKTOP, IDC_PLAYER_RELATIVE_TO_APP);
             button(d, IDC_PLAYER_PLAY_FAST)->SetCheck(1);
             static_cast<CComboBox*>(d.GetDlgItem(IDC_PLAYER_SHOW_MODE))->SetCurSel(1);
         },
         1,
         0xC00C | OPT_RELATIVE_TO_APP | OPT_PLAY_FAST},
    };
    const int boxes[] = {
        IDC_PLAYER_KEYBOARD_EVENTS, IDC_PLAYER_MOUSE_EVENTS,    IDC_PLAYER_PLAY_FAST,          IDC_PLAYER_LOOP,
        IDC_PLAYER_SHELL_EXECUTE,   IDC_PLAYER_RELATIVE_TO_APP, IDC_PLAYER_RELATIVE_TO_DESKTOP};
    for (const Row& row : rows) {
        g_options.showMode = row.showMode;
        g_options.flags = row.flags;
        g_options.reserved2712 = 7;
        g_options.reserved2714 = 9;
        open([&](CDialog& dialog) {
            EXPECT_EQ(dialog.GetDlgItemText(IDC_PLAYER_SHOW_MODE), row.shownMode) << row.name;
            for (int box : boxes) {
                const bool wanted = std::find(row.checked.begin(), row.checked.end(), box) != row.checked.end();
                EXPECT_EQ(dialog.IsDlgButtonChecked(box), wanted ? 1u : 0u) << row.name << " " << box;
            }
            row.edit(dialog);
            press(dialog, IDOK);
        });
        EXPECT_EQ(g_options.showMode, row.showModeAfter) << row.name;
        EXPECT_EQ(g_options.flags, row.flagsAfter) << row.name;
        EXPECT_EQ(g_options.reserved2712, 0) << row.name;
        EXPECT_EQ(g_options.reserved2714, 0) << row.name;
    }
}

TEST_F(PlayerOptions, TheExecuteFirstTextDecidesTheMainWindowsCheckBox) {
    open([](CDialog& dialog) {
        dialog.SetDlgItemText(IDC_PLAYER_EXECUTE_FIRST, "xterm -T Target");
        dialog.SetDlgItemText(IDC_PLAYER_WAIT_WINDOW, "Target");
        press(dialog, IDOK);
    });
    EXPECT_EQ(FieldText(g_options.executeFirst), "xterm -T Target");
    EXPECT_EQ(FieldText(g_options.waitWindowCaption), "Target");
    EXPECT_TRUE(executeFirstChecked());
    EXPECT_EQ(m_window->GetDlgItemText(IDC_EXECUTE_FIRST_TEXT), "xterm -T Target");
    open([](CDialog& dialog) {
        dialog.SetDlgItemText(IDC_PLAYER_EXECUTE_FIRST, "");
        press(dialog, IDOK);
    });
    EXPECT_FALSE(executeFirstChecked());
}

TEST_F(PlayerOptions, LongTextsAreRefusedAtOkUntilTheyFit) {
    CopyText(g_options.executeFirst, std::string(300, 'e'));
    const uint16_t flags = g_options.flags;
    open([](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PLAYER_EXECUTE_FIRST), std::string(300, 'e')) << "shown whole";
        press(dialog, IDOK);
        EXPECT_FALSE(dialog.HasEnded());
        dialog.SetDlgItemText(IDC_PLAYER_EXECUTE_FIRST, std::string(256, 'e').c_str());
        dialog.SetDlgItemText(IDC_PLAYER_WAIT_WINDOW, std::string(256, 'w').c_str());
        press(dialog, IDOK);
        EXPECT_FALSE(dialog.HasEnded());
        dialog.SetDlgItemText(IDC_PLAYER_WAIT_WINDOW, std::string(255, 'w').c_str());
        press(dialog, IDOK);
    });
    EXPECT_EQ(m_answers.messageTexts(), (std::vector<std::string>{"Please enter no more than 256 characters.",
                                                                  "Please enter no more than 255 characters."}));
    EXPECT_EQ(FieldText(g_options.executeFirst), std::string(256, 'e'));
    EXPECT_EQ(FieldText(g_options.waitWindowCaption), std::string(255, 'w'));
    EXPECT_EQ(g_options.flags, flags);
}

TEST_F(PlayerOptions, ResetSetsTheDefaultsAndCancelStillDiscardsThem) {
    CopyText(g_options.executeFirst, "xterm");
    CopyText(g_options.waitWindowCaption, "Target");
    g_options.flags = OPT_PLAY_FAST | OPT_LOOP | OPT_SHELL_EXECUTE | OPT_RELATIVE_TO_APP;
    g_options.showMode = 1;
    g_options.reserved2712 = 5;
    const MacroOptions before = g_options;
    open([](CDialog& dialog) {
        press(dialog, IDC_PLAYER_RESET);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PLAYER_EXECUTE_FIRST), "");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PLAYER_WAIT_WINDOW), "");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PLAYER_SHOW_MODE), "ShowMaximized");
        for (int box : {IDC_PLAYER_KEYBOARD_EVENTS, IDC_PLAYER_MOUSE_EVENTS, IDC_PLAYER_RELATIVE_TO_DESKTOP}) {
            EXPECT_EQ(dialog.IsDlgButtonChecked(box), 1u) << box;
        }
        for (int box : {IDC_PLAYER_PLAY_FAST, IDC_PLAYER_LOOP, IDC_PLAYER_SHELL_EXECUTE, IDC_PLAYER_RELATIVE_TO_APP}) {
            EXPECT_EQ(dialog.IsDlgButtonChecked(box), 0u) << box;
        }
        EXPECT_FALSE(dialog.HasEnded());
        press(dialog, IDCANCEL);
    });
    MacroOptions expected = before;
    expected.reserved2712 = 0;
    expected.reserved2714 = 0;
    EXPECT_EQ(std::memcmp(&g_options, &expected, sizeof expected), 0);
}

TEST_F(PlayerOptions, BrowseOffersProgramsAndOnlyTheChosenPathComesIn) {
    m_answers.answerFileDialog("/usr/bin/xterm");
    open([](CDialog& dialog) {
        dialog.SetDlgItemText(IDC_PLAYER_WAIT_WINDOW, "typed, then given way");
        press(dialog, IDC_PLAYER_BROWSE);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PLAYER_EXECUTE_FIRST), "/usr/bin/xterm");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PLAYER_WAIT_WINDOW), "") << "the members win over typed text";
        press(dialog, IDOK);
    });
    ASSERT_EQ(m_answers.fileDialogs().size(), 1u);
    EXPECT_EQ(m_answers.fileDialogs()[0].fileName, "*.exe;*.com;*.pif;*.bat");
    EXPECT_EQ(m_answers.fileDialogs()[0].filter, "Executables|*.exe|All|*.*||");
    EXPECT_EQ(m_answers.fileDialogs()[0].flags, 0x000Eu);
    EXPECT_EQ(FieldText(g_options.executeFirst), "/usr/bin/xterm");
}

TEST_F(PlayerOptions, SelectTakesTheCaptionOfTheWindowPickedWithTheHand) {
    const HWND other = m_windows.add("Other program", {100, 100, 400, 300});
    m_windows.add("OK button", {150, 250, 200, 280}, other);
    m_windows.setNextPick(POINT{160, 260});
    open([this](CDialog& dialog) {
        press(dialog, IDC_PLAYER_SELECT_WINDOW);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PLAYER_WAIT_WINDOW), "OK button") << "a button of another program";
        EXPECT_FALSE(m_window->IsIconic()) << "the main window is restored after the pick";
        m_windows.setNextPick(std::nullopt);
        press(dialog, IDC_PLAYER_SELECT_WINDOW);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_PLAYER_WAIT_WINDOW), "") << "a cancelled pick gives no caption";
        m_windows.setNextPick(POINT{120, 120});
        press(dialog, IDC_PLAYER_SELECT_WINDOW);
        press(dialog, IDOK);
    });
    EXPECT_EQ(FieldText(g_options.waitWindowCaption), "Other program");
    ASSERT_EQ(m_windows.picks().size(), 3u);
    EXPECT_EQ(m_windows.picks()[0].width, 32) << "the hand cursor";
    EXPECT_FALSE(m_windows.picks()[0].pixels.empty());
}

TEST_F(PlayerOptions, TestButtonsStartTheApplicationAndLookForTheWindow) {
    m_windows.add("Target");
    open([](CDialog& dialog) {
        dialog.SetDlgItemText(IDC_PLAYER_WAIT_WINDOW, "Target");
        press(dialog, IDC_PLAYER_TEST_WINDOW); // the member still holds ""
        dialog.SetDlgItemText(IDC_PLAYER_EXECUTE_FIRST, "/nonexistent/program");
        press(dialog, IDC_PLAYER_TEST_EXECUTE); // takes the controls: the caption is now "Target"
        press(dialog, IDC_PLAYER_TEST_WINDOW);
        button(dialog, IDC_PLAYER_SHELL_EXECUTE)->SetCheck(1);
        dialog.SetDlgItemText(IDC_PLAYER_EXECUTE_FIRST, "/nonexistent/document.txt");
        press(dialog, IDC_PLAYER_TEST_EXECUTE);
        press(dialog, IDCANCEL);
    });
    EXPECT_EQ(m_answers.messageTexts(),
              (std::vector<std::string>{"Can't find Window:\n", "Error executing application!",
                                        "OK! Window found:\nTarget", "Error executing file!"}));
    for (const auto& box : m_answers.messageBoxes()) {
        EXPECT_EQ(box.type, static_cast<UINT>(MB_OK)) << box.text;
    }
}

} // namespace
