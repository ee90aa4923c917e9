// The User menu offscreen: the slots of the settings file, the dialog that defines them, and running a
// user macro in place of the current macro.
#include "app/command_ids.h"
#include "app/globals.h"
#include "dialogs/dialog_ids.h"
#include "ui/app_macro_file.h"
#include "ui/app_window_fixture.h"

#include <messages.h>
#include <qvhooks.h>

#include <gtest/gtest.h>

namespace {

using qvtest::AppWindow;

const std::vector<EVENTMSG> kUserKeys = {{0x100, 0x1e41, 0, 5000}, {0x101, 0x1e41, 0, 5080}};
const std::vector<EVENTMSG> kOtherKeys = {{0x100, 0x3042, 0, 7000}, {0x101, 0x3042, 0, 7040}};

struct MenuItem {
    UINT id;
    std::string text;
    bool operator==(const MenuItem&) const = default;
};

class UserMacros : public AppWindow {
protected:
    // The User menu's items after its "Define user macros..." and the separator.
    std::vector<MenuItem> slotItems() {
        CMenu* menu = m_window->GetMenu()->GetSubMenu(3);
        std::vector<MenuItem> items;
        for (int i = 2; i < menu->GetMenuItemCount(); ++i) {
            std::string text;
            menu->GetMenuString(i, text, MF_BYPOSITION);
            items.push_back({menu->GetMenuItemID(i), text});
        }
        return items;
    }
    std::vector<uint16_t> playedParamL() {
        std::vector<uint16_t> played;
        for (const auto& delivered : backend().delivered()) {
            played.push_back(delivered.event.paramL);
        }
        return played;
    }
};

TEST_F(UserMacros, TheMenuShowsTheSlotsThatNameAFile) {
    writeSettings("[UserMacros]\nFile2=two.qvm\nDesc2=&Second\nFile4=four.qvm\nDesc4=\nDesc3=&Unused\n");
    start();
    EXPECT_EQ(slotItems(), (std::vector<MenuItem>{{40057, "&Second"}, {40059, ""}}));
}

TEST_F(UserMacros, RunningOneReplacesTheCurrentEventsAndPlaysIt) {
    m_dir.write("user.qvm", qvtest::macroFile("user.qvm", kUserKeys));
    m_dir.write("other.qvm", qvtest::macroFile("other.qvm", kOtherKeys));
    writeSettings("[UserMacros]\nFile1=user.qvm\nDesc1=&1 User\n");
    start();
    // Another macro's events are in the list, never played.
    CopyText(g_options.macroPath, "other.qvm");
    ASSERT_TRUE(LOADRECORDEDMSGS(&g_options, 1));
    g_options.startOffset = 12345; // as after a compile
    command(40056);
    waitForPlaybackEnd();
    EXPECT_EQ(playedParamL(), (std::vector<uint16_t>{0x1e41, 0x1e41})) << "only the user macro's events";
    EXPECT_EQ(m_window->GetWindowText(), "Quorvex - user.qvm");
    EXPECT_EQ(logAfterStart(), (std::vector<std::string>{"Play begin", "Play end"}));
    EXPECT_TRUE(itemEnabled(ID_PLAY));
}

TEST_F(UserMacros, AMissingOrForeignFileIsReportedNothingPlaysAndTheCurrentEventsStay) {
    m_dir.write("other.qvm", qvtest::macroFile("other.qvm", kOtherKeys));
    m_dir.write("notes.qvm", "not a macro at all\n");
    writeSettings("[UserMacros]\nFile4=notes.qvm\nFile5=missing.qvm\n");
    start();
    CopyText(g_options.macroPath, "other.qvm");
    ASSERT_TRUE(LOADRECORDEDMSGS(&g_options, 1));
    command(40059);
    command(40060);
    EXPECT_EQ(m_answers.messageTexts(), (std::vector<std::string>{"Error:\nLoading file", "Error:\nLoading file"}));
    EXPECT_TRUE(backend().delivered().empty());
    EXPECT_TRUE(logAfterStart().empty());
    // The events loaded before are still the macro's.
    g_options.flags &= ~OPT_MIN_ON_PLAY;
    ::SendMessage(m_window->m_hWnd, WM_COMMAND, ID_PLAY, 0);
    waitForPlaybackEnd();
    EXPECT_EQ(playedParamL(), (std::vector<uint16_t>{0x3042, 0x3042}));
}

TEST_F(UserMacros, DefineCopiesTheSlotsInAndBackOnOkAndRebuildsTheMenu) {
    writeSettings("[UserMacros]\nFile1=a.qvm\nDesc1=&A\n");
    start();
    m_answers.answerDialog([](CDialog& dialog) {
        EXPECT_EQ(dialog.GetTemplateId(), UINT(IDD_USER_MENU));
        EXPECT_EQ(dialog.GetDlgItemText(IDC_USER_FILE_1), "a.qvm");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_USER_DESC_1), "&A");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_USER_DESC_2), "&2 Macro");
        dialog.SetDlgItemText(IDC_USER_FILE_3, "c.qvm");
        dialog.SetDlgItemText(IDC_USER_DESC_3, "&C");
        press(dialog, IDOK);
    });
    command(ID_DEFINE_USER_MACROS);
    EXPECT_EQ(slotItems(), (std::vector<MenuItem>{{40056, "&A"}, {40058, "&C"}}));
    close();
    const std::string settings = qvtest::TempDir::read(m_dir.file("config/quorvex/" + SettingsFileName()));
    EXPECT_NE(settings.find("File3=c.qvm\nDesc3=&C\n"), std::string::npos) << settings;
}

TEST_F(UserMacros, ResetThenCancelLeavesTheSlots) {
    writeSettings("[UserMacros]\nFile1=a.qvm\nDesc1=&A\n");
    start();
    m_answers.answerDialog([](CDialog& dialog) {
        press(dialog, IDC_USER_RESET);
        EXPECT_FALSE(dialog.HasEnded()) << "the dialog stays open";
        EXPECT_EQ(dialog.GetDlgItemText(IDC_USER_FILE_1), "");
        for (int row = 0; row < 5; ++row) {
            const int desc[] = {IDC_USER_DESC_1, IDC_USER_DESC_2, IDC_USER_DESC_3, IDC_USER_DESC_4, IDC_USER_DESC_5};
            EXPECT_EQ(dialog.GetDlgItemText(desc[row]), "&" + std::to_string(row + 1) + " Macro");
        }
        press(dialog, IDCANCEL);
    });
    command(ID_DEFINE_USER_MACROS);
    EXPECT_EQ(m_window->Settings().m_strUserFile[1], "a.qvm");
    EXPECT_EQ(slotItems(), (std::vector<MenuItem>{{40056, "&A"}}));
}

TEST_F(UserMacros, BrowseNamesTheRowAfterTheFileAndTypedTextGivesWay) {
    start();
    m_answers.answerFileDialog(std::string("/work/DAILY.QVM"));
    m_answers.answerFileDialog(std::nullopt);
    m_answers.answerFileDialog(std::string("/x/plain"));
    m_answers.answerDialog([](CDialog& dialog) {
        press(dialog, IDC_USER_BROWSE_3);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_USER_FILE_3), "/work/DAILY.QVM");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_USER_DESC_3), "&3 DAILY");
        // Typed but not yet taken: the cancelled browse shows the members again.
        dialog.SetDlgItemText(IDC_USER_DESC_1, "typed");
        press(dialog, IDC_USER_BROWSE_2);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_USER_DESC_1), "&1 Macro");
        EXPECT_EQ(dialog.GetDlgItemText(IDC_USER_FILE_3), "/work/DAILY.QVM");
        press(dialog, IDC_USER_BROWSE_5);
        EXPECT_EQ(dialog.GetDlgItemText(IDC_USER_DESC_5), "&5 plain") << "a name without extension, whole";
        press(dialog, IDOK);
    });
    command(ID_DEFINE_USER_MACROS);
    ASSERT_EQ(m_answers.fileDialogs().size(), 3u);
    const auto& question = m_answers.fileDialogs()[0];
    EXPECT_TRUE(question.open);
    EXPECT_EQ(question.defaultExtension, "qvm");
    EXPECT_EQ(question.fileName, "*.qvm");
    EXPECT_EQ(question.filter, "Ostrel macros|*.qvm|All|*.*||");
    EXPECT_EQ(question.flags, 0x000Eu);
    EXPECT_EQ(slotItems(), (std::vector<MenuItem>{{40058, "&3 DAILY"}, {40060, "&5 plain"}}));
}

} // namespace
