// Keystrokes-only macros offscreen: Define and its notation help, Send with its random text, loop,
// quit on stop and every error, the wait for the user's keys, and the command-line start.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/key_release_wait.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/key_help_dlg.h"
#include "editor/editor_ids.h"
#include "support/unavailable_journal.h"
#include "ui/app_macro_file.h"
#include "ui/app_window_fixture.h"

#include <key_name_table.h>
#include <messages.h>
#include <qvhooks.h>
#include <qvplatform/keyboard.h>

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QListWidget>

#include <cctype>

namespace {

using qvtest::AppWindow;

struct Key {
    uint16_t message;
    uint8_t vk;
    bool operator==(const Key&) const = default;
};

constexpr uint16_t kDown = 0x100;
constexpr uint16_t kUp = 0x101;

class Keystrokes : public AppWindow {
protected:
    // The key events the script typed, in order.
    std::vector<Key> typed() {
        std::vector<Key> keys;
        for (const auto& delivered : backend().delivered()) {
            keys.push_back({delivered.event.message, static_cast<uint8_t>(delivered.event.paramL & 0xFF)});
        }
        return keys;
    }
    // Define answered with the script typed into the edit box and OK.
    void define(const std::string& script) {
        m_answers.answerDialog([script](CDialog& dialog) {
            EXPECT_EQ(dialog.GetTemplateId(), UINT(IDD_SEND_KEYS));
            dialog.SetDlgItemText(IDC_SEND_KEYS_TEXT, script.c_str());
            press(dialog, IDOK);
        });
        command(ID_DEFINE_KEYSTROKES);
    }
    void send() { command(ID_SEND_KEYSTROKES); }
};

std::vector<Key> tapped(std::initializer_list<uint8_t> vks) {
    std::vector<Key> keys;
    for (uint8_t vk : vks) {
        keys.push_back({kDown, vk});
        keys.push_back({kUp, vk});
    }
    return keys;
}

TEST_F(Keystrokes, DefineStoresTheScriptAndMarksTheMacroKeystrokesOnly) {
    start();
    EXPECT_FALSE(itemEnabled(ID_SEND_KEYSTROKES));
    EXPECT_FALSE(itemEnabled(ID_COMPILE));
    define("ab\r\ncd");
    EXPECT_STREQ(g_options.keystrokes, "ab\r\ncd") << "the edit box takes several lines";
    EXPECT_EQ(g_options.keystrokesOnly, 1);
    EXPECT_TRUE(itemEnabled(ID_SEND_KEYSTROKES));
    EXPECT_TRUE(itemEnabled(ID_COMPILE));
    EXPECT_TRUE(m_window->GetDlgItem(ID_COMPILE)->IsWindowEnabled());

    // An empty script greys Send again but still marks the macro.
    define("");
    EXPECT_FALSE(itemEnabled(ID_SEND_KEYSTROKES));
    EXPECT_EQ(g_options.keystrokesOnly, 1);
}

TEST_F(Keystrokes, NewWithAKeystrokesScriptOpensDefine) {
    start();
    m_answers.answerMessageBox(IDYES);
    m_answers.answerDialog([](CDialog& dialog) {
        EXPECT_EQ(dialog.GetTemplateId(), UINT(IDD_NEW_MACRO));
        static_cast<CListBox*>(dialog.GetDlgItem(IDC_MACRO_TYPE))->SetCurSel(1);
        press(dialog, IDOK);
    });
    m_answers.answerDialog([](CDialog& dialog) {
        EXPECT_EQ(dialog.GetTemplateId(), UINT(IDD_SEND_KEYS));
        dialog.SetDlgItemText(IDC_SEND_KEYS_TEXT, "%F");
        press(dialog, IDOK);
    });
    command(ID_FILE_NEW);
    EXPECT_STREQ(g_options.keystrokes, "%F");
    EXPECT_EQ(g_options.keystrokesOnly, 1);
    EXPECT_TRUE(itemEnabled(ID_SEND_KEYSTROKES));
}

TEST_F(Keystrokes, DefineCancelledChangesNothing) {
    start();
    CopyText(g_options.keystrokes, "old");
    m_answers.answerDialog([](CDialog& dialog) {
        EXPECT_EQ(dialog.GetDlgItemText(IDC_SEND_KEYS_TEXT), "old");
        dialog.SetDlgItemText(IDC_SEND_KEYS_TEXT, "new");
        press(dialog, IDCANCEL);
    });
    command(ID_DEFINE_KEYSTROKES);
    EXPECT_STREQ(g_options.keystrokes, "old");
    EXPECT_EQ(g_options.keystrokesOnly, 0);
}

TEST_F(Keystrokes, DefineRefusesMoreThanAThousandCharacters) {
    start();
    m_answers.answerDialog([](CDialog& dialog) {
        dialog.SetDlgItemText(IDC_SEND_KEYS_TEXT, std::string(1001, 'a').c_str());
        press(dialog, IDOK);
        EXPECT_FALSE(dialog.HasEnded());
        press(dialog, IDCANCEL);
    });
    command(ID_DEFINE_KEYSTROKES);
    EXPECT_EQ(m_answers.messageTexts(), std::vector<std::string>{"Please enter no more than 1000 characters."});
    EXPECT_STREQ(g_options.keystrokes, "");
}

// The notation help opened from Define, a list double-clicked (or Cancel), and what the edit box holds.
struct PickCase {
    const char* name;
    int list;        // 0 for Cancel
    int selection;   // -1 for none
    std::string box; // the edit box afterwards
};

class NotationHelp : public Keystrokes, public ::testing::WithParamInterface<PickCase> {};

TEST_P(NotationHelp, PickReplacesTheScript) {
    const PickCase& pick = GetParam();
    start();
    std::string shown;
    m_answers.answerDialog([&](CDialog& dialog) {
        dialog.SetDlgItemText(IDC_SEND_KEYS_TEXT, "typed before");
        press(dialog, IDC_SEND_KEYS_HELP);
        shown = dialog.GetDlgItemText(IDC_SEND_KEYS_TEXT);
        press(dialog, IDCANCEL);
    });
    m_answers.answerDialog([&](CDialog& help) {
        EXPECT_EQ(help.GetTemplateId(), UINT(IDD_KEY_HELP));
        if (!pick.list) {
            press(help, IDCANCEL);
            return;
        }
        auto* list = static_cast<CListBox*>(help.GetDlgItem(pick.list));
        list->SetCurSel(pick.selection);
        help.SendMessage(WM_COMMAND, MAKEWPARAM(pick.list, LBN_DBLCLK), LPARAM(list->m_hWnd));
        EXPECT_TRUE(help.HasEnded());
    });
    command(ID_DEFINE_KEYSTROKES);
    EXPECT_EQ(shown, pick.box);
}

INSTANTIATE_TEST_SUITE_P(Picks, NotationHelp,
                         ::testing::Values(PickCase{"RepeatExample", IDC_KEY_HELP_EXAMPLES, 5, "{X 10}"},
                                           PickCase{"RandomExample", IDC_KEY_HELP_EXAMPLES, 15, "{!}"},
                                           PickCase{"OneTabExample", IDC_KEY_HELP_EXAMPLES, 1, "{CAPSLOCK}"},
                                           PickCase{"AltExample", IDC_KEY_HELP_EXAMPLES, 7, "%"},
                                           PickCase{"NoExampleSelected", IDC_KEY_HELP_EXAMPLES, -1, ""},
                                           PickCase{"KeyNameEsc", IDC_KEY_HELP_NAMES, 4, "{ESC}"},
                                           PickCase{"KeyNameF16", IDC_KEY_HELP_NAMES, 40, "{F16}"},
                                           PickCase{"Cancelled", 0, -1, "typed before"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Keystrokes, NotationHelpListsTheExamplesAndTheSendersKeyNamesInOrder) {
    CKeyHelpDlg help;
    m_answers.answerDialog([](CDialog& dialog) {
        auto* examples = static_cast<CListBox*>(dialog.GetDlgItem(IDC_KEY_HELP_EXAMPLES));
        ASSERT_EQ(examples->GetCount(), 16);
        std::string text;
        examples->GetText(0, text);
        EXPECT_EQ(text, "{F1} \t\tPrompt for help");
        examples->GetText(15, text);
        EXPECT_EQ(text, "{!} \t\tRandomic sequence 8 chars");
        auto* names = static_cast<CListBox*>(dialog.GetDlgItem(IDC_KEY_HELP_NAMES));
        ASSERT_EQ(names->GetCount(), 41);
        for (int i = 0; i < 41; ++i) {
            names->GetText(i, text);
            EXPECT_EQ(text, qv::keys::kKeyNames[std::size_t(i)].name) << i;
        }
        EXPECT_EQ(dialog.GetDlgItem(IDOK), nullptr) << "no OK button";
        press(dialog, IDCANCEL);
    });
    EXPECT_EQ(help.DoModal(), IDCANCEL);
    EXPECT_EQ(help.m_strResult, "");
}

TEST_F(Keystrokes, SendTypesTheScriptLogsAndGivesTheWindowBack) {
    start();
    define("ab~");
    send();
    EXPECT_EQ(typed(), tapped({'A', 'B', 13}));
    EXPECT_EQ(logAfterStart(), (std::vector<std::string>{"Sending keys only", "OK"}));
    EXPECT_TRUE(m_answers.messageTexts().empty());
    // The idle state comes back as after a playback: here the no-macro state with Record on and Compile
    // as Define left it; the caption no longer flashes.
    EXPECT_TRUE(itemEnabled(ID_RECORD));
    EXPECT_TRUE(itemEnabled(ID_COMPILE));
    EXPECT_FALSE(itemEnabled(ID_PLAY));
    EXPECT_TRUE(m_window->GetDlgItem(ID_RECORD)->IsWindowEnabled());
    EXPECT_EQ(m_window->GetWindowText(), "Quorvex - NoName.qvm");
}

TEST_F(Keystrokes, RandomTextIsEightLettersOrDigitsAndEnterAndTheScriptComesBack) {
    start();
    define("{!}and more");
    send();
    const std::vector<Key> keys = typed();
    const std::string shown = QVHOOKSLINETEXT(3);
    EXPECT_STREQ(QVHOOKSLINETEXT(0), "Sending RND keys:");
    ASSERT_EQ(shown.size(), 9u);
    EXPECT_EQ(shown.back(), '~');
    std::size_t presses = 0;
    for (char c : shown.substr(0, 8)) {
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
    }
    for (const Key& key : keys) {
        presses += key.message == kDown && key.vk != 16;
    }
    EXPECT_EQ(presses, 9u) << "eight characters and Enter";
    EXPECT_EQ(keys.back(), (Key{kUp, 13}));
    EXPECT_STREQ(g_options.keystrokes, "{!}") << "what followed {!} is dropped";
}

TEST_F(Keystrokes, EveryErrorIsShownAndLoggedAndNothingIsTyped) {
    struct Row {
        const char* script;
        const char* text;
    };
    const std::vector<Row> rows = {
        {"{ESC", "Error:\nSending keys: MISSING CLOSE BRACE"}, {"{F17}", "Error:\nSending keys: INVALID KEY"},
        {"(ab", "Error:\nSending keys: MISSING CLOSE PARENT"}, {"{X 0}", "Error:\nSending keys: INVALID COUNT"},
        {"{a 2049}", "Error:\nSending keys: STRING TOO LONG"},
    };
    start();
    for (const Row& row : rows) {
        define(row.script);
        m_answers.clear();
        send();
        EXPECT_EQ(m_answers.messageTexts(), std::vector<std::string>{row.text}) << row.script;
        const std::vector<std::string> lines = log();
        EXPECT_EQ(lines[lines.size() - 2] + "\n" + lines.back(), row.text) << "the log takes the text whole";
        EXPECT_STREQ(g_options.keystrokes, row.script) << "the script is kept";
        EXPECT_TRUE(itemEnabled(ID_RECORD)) << "the window is idle again";
    }
    EXPECT_TRUE(typed().empty());
}

TEST_F(Keystrokes, AHookThatCannotBeInstalledIsErrorSix) {
    start();
    define("abc");
    {
        qvtest::UnavailableJournal none(backend());
        send();
    }
    EXPECT_EQ(m_answers.messageTexts(), std::vector<std::string>{"Error:\nSending keys: CAN'T INSTALL HOOK"});
    EXPECT_EQ(logAfterStart(),
              (std::vector<std::string>{"Sending keys only", "Error:", "Sending keys: CAN'T INSTALL HOOK"}));
}

TEST_F(Keystrokes, LoopRepeatsUntilTheStopKeyAndQuitOnStopThenCloses) {
    start();
    define("a");
    g_options.flags |= OPT_LOOP | OPT_QUIT_ON_STOP;
    // The user's F12 comes in the middle of the fourth repetition.
    std::size_t repetitions = 0;
    qvtest::ScopedHeldKeys stopper([&] {
        if (++repetitions == 4) {
            qv::journal::safeStop();
        }
        return std::vector<qv::keyboard::PhysicalKey>{};
    });
    send();
    EXPECT_GE(typed().size(), 6u);
    EXPECT_FALSE(IsWindow(m_window->m_hWnd)) << "quit on stop closed the program";
    // The repetitions after the first log nothing while they succeed.
    EXPECT_EQ(logAfterStart(), (std::vector<std::string>{"Sending keys only", "OK", "Repetitions: 4", "Exit Quorvex"}));
}

TEST_F(Keystrokes, ALoopThatFailsLaterLogsTheFailingRepetition) {
    start();
    define("a");
    g_options.flags |= OPT_LOOP;
    // The third repetition's script has become one the sender refuses.
    int looks = 0;
    qvtest::ScopedHeldKeys change([&] {
        if (++looks == 3) {
            CopyText(g_options.keystrokes, "{F17}");
        }
        return std::vector<qv::keyboard::PhysicalKey>{};
    });
    send();
    EXPECT_EQ(typed(), tapped({'A', 'A'}));
    EXPECT_EQ(logAfterStart(), (std::vector<std::string>{"Sending keys only", "OK", "Sending keys only",
                                                         "Error:", "Sending keys: INVALID KEY", "Repetitions: 2"}));
}

TEST_F(Keystrokes, AnEmptyScriptThatLoopsIsSentOnceInsteadOfForEver) {
    start();
    g_options.flags |= OPT_LOOP;
    send();
    EXPECT_EQ(logAfterStart(), (std::vector<std::string>{"Sending keys only", "OK"}));
    EXPECT_TRUE(itemEnabled(ID_RECORD));
}

TEST_F(Keystrokes, SendWaitsForTheUsersKeysBeforeTheFirstTypedKey) {
    start();
    define("x");
    // F5 and Ctrl are held for the first few looks, then let go of.
    int looks = 0;
    std::size_t typedWhileHeld = 0;
    qvtest::ScopedHeldKeys held([&] {
        if (++looks > 5) {
            return std::vector<qv::keyboard::PhysicalKey>{};
        }
        typedWhileHeld += backend().delivered().size();
        return std::vector<qv::keyboard::PhysicalKey>{*qv::keyboard::keyForEvent(116, 0x3F, false),
                                                      *qv::keyboard::keyForEvent(17, 0x1D, false)};
    });
    send();
    EXPECT_GT(looks, 5);
    EXPECT_EQ(typedWhileHeld, 0u);
    EXPECT_EQ(typed(), tapped({'X'}));
    EXPECT_TRUE(backend().injected().empty()) << "keys let go of in time are not released for the user";
}

TEST_F(Keystrokes, AWindowClosedWhileTheSendWaitsTypesNothing) {
    start();
    define("abc");
    qvtest::ScopedHeldKeys held([&] {
        if (IsWindow(m_window->m_hWnd)) {
            ::SendMessage(m_window->m_hWnd, WM_CLOSE, 0, 0);
        }
        return std::vector<qv::keyboard::PhysicalKey>{};
    });
    send();
    EXPECT_FALSE(IsWindow(m_window->m_hWnd));
    EXPECT_TRUE(typed().empty());
    EXPECT_EQ(log().back(), "Exit Quorvex");
}

TEST_F(Keystrokes, KeysStillHeldAfterTheWaitAreReleasedBeforeTyping) {
    qvtest::ScopedHeldKeys held(
        [] { return std::vector<qv::keyboard::PhysicalKey>{*qv::keyboard::keyForEvent(17, 0x1D, true)}; });
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(WaitForKeysReleased(100));
    EXPECT_GE(elapsed.elapsed(), 100);
    ASSERT_EQ(backend().injected().size(), 1u);
    EXPECT_EQ(backend().injected()[0].event.message, kUp);
    EXPECT_EQ(backend().injected()[0].event.paramL & 0xFF, 17);
    EXPECT_EQ(backend().injected()[0].event.paramH, kExtendedKeyFlag) << "the right Ctrl, as held";
}

TEST_F(Keystrokes, CommandLineStartOfAKeystrokesOnlyMacroTypesItsScriptAndQuits) {
    MacroOptions header{};
    std::string file = qvtest::macroHeader("typed.qvm", kDefaultMacroFlags | OPT_QUIT_ON_STOP);
    std::memcpy(&header, file.data(), sizeof header);
    std::strcpy(header.keystrokes, "hi{BS}~");
    header.keystrokesOnly = 1;
    m_dir.write("typed.qvm", std::string(reinterpret_cast<const char*>(&header), sizeof header));
    m_window = new CMainDlg("typed.qvm");
    EXPECT_EQ(typed(), tapped({'H', 'I', 8, 13}));
    EXPECT_FALSE(IsWindow(m_window->m_hWnd));
    const std::vector<std::string> lines = log();
    EXPECT_EQ(lines, (std::vector<std::string>{"Quorvex LogFile Created!", "Loaded Profile", "Sending keys only", "OK",
                                               "Exit Quorvex"}));
    EXPECT_TRUE(m_answers.dialogsShown().empty()) << "no tip on a command-line start";
}

TEST_F(Keystrokes, AMacroLoadedFromTheCommandLineCanBeSentAgainWithF5) {
    MacroOptions header{};
    std::memcpy(&header, qvtest::macroHeader("again.qvm", kDefaultMacroFlags).data(), sizeof header);
    std::strcpy(header.keystrokes, "z");
    header.keystrokesOnly = 1;
    m_dir.write("again.qvm", std::string(reinterpret_cast<const char*>(&header), sizeof header));
    start("again.qvm");
    EXPECT_TRUE(itemEnabled(ID_SEND_KEYSTROKES));
    send();
    EXPECT_EQ(typed(), tapped({'Z', 'Z'}));
}

} // namespace
