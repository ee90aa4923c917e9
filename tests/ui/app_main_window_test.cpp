// The main window offscreen: start-up and shutdown, the command states, play, record and stop on the
// in-memory journal, found by control id and menu command, with message boxes answered by the test.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_dlg.h"
#include "dialogs/dialog_ids.h"
#include "resources/app_strings.h"

#include "support/clean_engine.h"
#include "support/temp_dir.h"
#include "support/unavailable_journal.h"
#include "ui/app_macro_file.h"

#include <messages.h>
#include <qvhooks.h>
#include <qvplatform/afxwin.h>
#include <qvplatform/journal_memory.h>
#include <qvplatform/resource_script.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr uint16_t kKeyDown = 0x100;
constexpr uint16_t kKeyUp = 0x101;

using qvtest::macroFile;

// The folder of this test program, which stands for the program's own.
std::string programFolder() {
    return std::filesystem::canonical("/proc/self/exe").parent_path().string();
}

using qvtest::macroHeader;

const std::vector<EVENTMSG> kTwoKeys = {
    {kKeyDown, 0x1e41, 0, 5000}, {kKeyUp, 0x1e41, 0, 5080}, {kKeyDown, 0x3042, 0, 5300}, {kKeyUp, 0x3042, 0, 5340}};

class MainWindow : public ::testing::Test {
protected:
    void SetUp() override {
        m_previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path());
        setenv("XDG_CONFIG_HOME", m_dir.file("config").c_str(), 1);
        m_backend.setAutoRun(true);
        RegisterAppStrings();
    }
    void TearDown() override {
        if (m_window) {
            close();
        }
        std::filesystem::current_path(m_previousDirectory);
    }

    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "app_main_window_test";
        static char* argv[] = {name, nullptr};
        if (!qApp) {
            new QApplication(argc, argv);
        }
    }

    CMainDlg& start(const std::string& commandLine = "") {
        m_answers.clear();
        m_window = new CMainDlg(commandLine);
        return *m_window;
    }
    // The user leaves; a recording that was never saved is left unsaved.
    void close() {
        m_answers.answerMessageBox(IDNO);
        ::SendMessage(m_window->m_hWnd, WM_CLOSE, 0, 0);
        forget();
    }
    // The window has closed itself; the object goes as the application would delete it.
    void forget() {
        delete m_window;
        m_window = nullptr;
    }
    void command(UINT id) { ::SendMessage(m_window->m_hWnd, WM_COMMAND, id, 0); }
    bool buttonEnabled(UINT id) { return m_window->GetDlgItem(id)->IsWindowEnabled(); }
    bool itemEnabled(UINT id) {
        return !(m_window->GetMenu()->GetMenuState(id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    }
    bool itemChecked(UINT id) { return m_window->GetMenu()->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED; }
    std::string title() { return m_window->GetWindowText(); }
    std::vector<std::string> log() { return qvtest::TempDir::readLines(m_dir.file("Quorvex.log")); }
    std::string profile() { return qvtest::TempDir::read(m_dir.file("config/quorvex/" + SettingsFileName())); }
    // Lets the in-memory journal play until the playback has ended.
    void playToEnd() {
        for (int round = 0; round < 100 && m_window && !m_window->GetDlgItem(ID_PLAY)->IsWindowEnabled(); ++round) {
            QApplication::processEvents();
        }
    }

    struct State {
        bool play, record, executeAndRecord, save, remove, stop;
        bool operator==(const State&) const = default;
    };
    State state() {
        return {buttonEnabled(ID_PLAY) && itemEnabled(ID_PLAY) && buttonEnabled(ID_EDIT_MACRO) &&
                    itemEnabled(ID_EDIT_MACRO) && buttonEnabled(ID_COMPILE) && itemEnabled(ID_COMPILE),
                buttonEnabled(ID_RECORD) && itemEnabled(ID_RECORD),
                itemEnabled(ID_EXECUTE_AND_RECORD),
                itemEnabled(ID_FILE_SAVE),
                itemEnabled(ID_DELETE_MACRO),
                buttonEnabled(ID_STOP) && itemEnabled(ID_STOP)};
    }
    static constexpr State kNoMacro = {false, true, true, false, false, false};
    static constexpr State kMacroReady = {true, true, true, true, true, false};
    static constexpr State kRecording = {false, false, false, false, false, true};
    static constexpr State kPlaying = {false, false, false, false, false, false};

    qvtest::TempDir m_dir;
    std::filesystem::path m_previousDirectory;
    qvtest::CleanEngine m_engine;
    qv::journal::MemoryBackend& m_backend = m_engine.backend();
    qv::ui::ScriptedAnswerer m_answers;
    CMainDlg* m_window = nullptr;
};

TEST_F(MainWindow, FirstStartShowsTheNoMacroStateAndWritesEveryKeyAtExit) {
    start();
    EXPECT_EQ(state(), kNoMacro);
    EXPECT_FALSE(itemEnabled(ID_SEND_KEYSTROKES));
    for (UINT id : {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_OPEN_TEMPLATE, ID_FILE_SAVE_AS}) {
        EXPECT_TRUE(itemEnabled(id)) << id;
    }
    EXPECT_TRUE(itemChecked(ID_MIN_ON_PLAY));
    EXPECT_FALSE(itemChecked(ID_MIN_ON_RECORD));
    EXPECT_FALSE(itemChecked(ID_ALWAYS_ON_TOP));
    EXPECT_EQ(title(), "Quorvex - NoName.qvm");
    EXPECT_EQ(log(), (std::vector<std::string>{"Quorvex LogFile Created!", "Loaded Profile"}));
    EXPECT_EQ(g_templatePath, programFolder() + "/QVMDAT.DAT");
    EXPECT_EQ(g_helpPath, programFolder() + "/QUORVEX.HTML");
    EXPECT_EQ(std::string(QVHOOKSLINETEXT(3)), "Initializing macro recorder");
    close();
    EXPECT_EQ(log().back(), "Exit Quorvex");
    const std::string written = profile();
    std::size_t previous = 0;
    for (const char* line : {"[QuorvexSet]", "Logfile=Quorvex.log", "ShowTip=1", "Tipfile=Quorvex.tip", "ShowWizard=0",
                             "[UserMacros]", "File1=", "Desc1=&1 Macro", "File2=", "Desc2=&2 Macro",
                             "File3=", "Desc3=&3 Macro", "File4=", "Desc4=&4 Macro", "File5=", "Desc5=&5 Macro"}) {
        const std::size_t at = written.find(line, previous);
        EXPECT_NE(at, std::string::npos) << line << " in its order";
        previous = at == std::string::npos ? previous : at;
    }
}

TEST_F(MainWindow, SecondStartEmptiesTheLog) {
    start();
    command(ID_RECORD);
    command(ID_STOP);
    close();
    EXPECT_GT(log().size(), 3u);
    start();
    EXPECT_EQ(log(), (std::vector<std::string>{"Quorvex LogFile Created!", "Loaded Profile"}));
}

TEST_F(MainWindow, CommandLineMacroIsLoadedAndPlayed) {
    m_dir.write("moved.qvm", macroFile("stored.qvm", kTwoKeys));
    start(m_dir.file("moved.qvm"));
    // The file that was named, not the name stored inside it.
    EXPECT_EQ(title(), "Quorvex - " + m_dir.file("moved.qvm"));
    playToEnd();
    ASSERT_EQ(m_backend.delivered().size(), 4u);
    EXPECT_EQ(m_backend.delivered()[2].at - m_backend.delivered()[0].at, 300u);
    EXPECT_EQ(state(), kMacroReady);
    const auto written = log();
    EXPECT_NE(std::find(written.begin(), written.end(), "Play begin"), written.end());
    EXPECT_NE(std::find(written.begin(), written.end(), "Play end"), written.end());
}

TEST_F(MainWindow, BadCommandLineMacroGivesTheLoadErrorAndAUsableWindow) {
    const std::string cases[] = {m_dir.file("missing.qvm"), m_dir.write("damaged.qvm", "QVME\x04"),
                                 m_dir.write("text.qvm", "not a macro at all\n")};
    for (const std::string& file : cases) {
        start(file);
        EXPECT_EQ(m_answers.messageTexts(), std::vector<std::string>{"Error:\nLoading file"}) << file;
        EXPECT_EQ(title(), "Quorvex - NoName.qvm");
        EXPECT_EQ(state(), kNoMacro);
        command(ID_RECORD);
        EXPECT_EQ(state(), kRecording);
        close();
    }
}

TEST_F(MainWindow, TextFieldsWithoutTheirEndAreReadWithinTheirBounds) {
    MacroOptions header{};
    std::memcpy(&header, macroHeader("unused", kDefaultMacroFlags).data(), sizeof header);
    const auto fill = [](auto& field, char c) { std::memset(field, c, sizeof field); };
    fill(header.description, 'D');
    fill(header.macroPath, 'P');
    fill(header.exeFileName, 'X');
    fill(header.executeFirst, 'E');
    fill(header.waitWindowCaption, 'W');
    fill(header.iconName, 'I');
    fill(header.keystrokes, 'K');
    header.keystrokesOnly = 1; // sent: its execute-first command of E's cannot start
    // At an offset, as a compiled program carries it: the name stored in the header is kept.
    const std::string file = m_dir.write(
        "crafted.qvm", std::string(100, '-') + std::string(reinterpret_cast<const char*>(&header), sizeof header));
    start();
    m_window->LoadAndRun(100, file);
    const std::vector<std::string> shown = m_answers.messageTexts();
    ASSERT_EQ(std::count(shown.begin(), shown.end(), "Error:\nLoading file"), 0);
    EXPECT_EQ(title(), "Quorvex - " + std::string(256, 'P'));
    const std::string executeFirst = m_window->GetDlgItem(IDC_EXECUTE_FIRST_TEXT)->GetWindowText();
    EXPECT_FALSE(executeFirst.empty());
    EXPECT_EQ(executeFirst.find_first_not_of('E'), std::string::npos) << executeFirst.size();
    EXPECT_TRUE(m_window->IsDlgButtonChecked(IDC_EXECUTE_FIRST_CHECK));
    std::string keystrokes;
    m_answers.answerDialog([&](CDialog& dialog) { keystrokes = dialog.GetDlgItemText(IDC_SEND_KEYS_TEXT); });
    command(ID_DEFINE_KEYSTROKES);
    EXPECT_FALSE(keystrokes.empty());
    EXPECT_EQ(keystrokes.find_first_not_of('K'), std::string::npos) << keystrokes.size();
}

TEST_F(MainWindow, PatchedMarkerMakesACompiledProgram) {
    const CompiledMarkerSlot saved = g_compiledMarkerSlot;
    std::memcpy(g_compiledMarkerSlot.bytes + 1, "654321------------", 18);
    start(m_dir.write("ignored.qvm", macroFile("ignored.qvm", kTwoKeys)));
    g_compiledMarkerSlot = saved;
    EXPECT_EQ(g_compiledOffset, 654321);
    EXPECT_TRUE(std::filesystem::path(g_compiledFile).is_absolute());
    EXPECT_TRUE(std::filesystem::exists(g_compiledFile));
    const auto written = log();
    ASSERT_GE(written.size(), 3u);
    EXPECT_EQ(written[2], "Fired!");
    // This test program carries no macro at that offset: the load fails, the command line is ignored.
    EXPECT_EQ(m_answers.messageTexts(), std::vector<std::string>{"Error:\nLoading file"});
    EXPECT_EQ(state(), kNoMacro);
    close();
    EXPECT_NE(profile().find("ShowTip=0"), std::string::npos);
}

void pressKey(QWidget* widget, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(MainWindow, RecordingReplacesTheEventsAndF12EndsIt) {
    start(m_dir.write("keys.qvm", macroFile("keys.qvm", kTwoKeys)));
    playToEnd();
    m_backend.clearDelivered();
    command(ID_RECORD);
    EXPECT_EQ(state(), kRecording);
    m_backend.feed({kKeyDown, 0x2e43, 0, 9000});
    m_backend.feed({kKeyUp, 0x2e43, 0, 9120});
    m_backend.feed({kKeyDown, 0x587b, 0, 9500}); // F12
    EXPECT_EQ(state(), kMacroReady);
    EXPECT_EQ(title(), "Quorvex - " + m_dir.file("keys.qvm"));
    command(ID_PLAY);
    EXPECT_EQ(state(), kPlaying);
    playToEnd();
    ASSERT_EQ(m_backend.delivered().size(), 2u);
    EXPECT_EQ(m_backend.delivered()[0].event.paramL, 0x2e43);
    EXPECT_EQ(m_backend.delivered()[1].at - m_backend.delivered()[0].at, 120u);
    const auto written = log();
    for (const char* line : {"Record begin", "Record end", "Play begin", "Play end"}) {
        EXPECT_TRUE(contains(written, line)) << line;
    }
}

TEST_F(MainWindow, StopEndsARecordingFromTheButton) {
    start();
    command(ID_RECORD);
    command(ID_STOP);
    EXPECT_EQ(state(), kMacroReady);
    EXPECT_FALSE(qv::journal::recordHookInstalled());
    command(ID_STOP); // off now: nothing happens
    EXPECT_EQ(log(),
              (std::vector<std::string>{"Quorvex LogFile Created!", "Loaded Profile", "Record begin", "Record end"}));
}

TEST_F(MainWindow, F8DoesNothingWhileThePlayButtonAndMenuPlay) {
    start(m_dir.write("keys.qvm", macroFile("keys.qvm", kTwoKeys)));
    playToEnd();
    const std::size_t before = log().size();
    pressKey(m_window->widget(), Qt::Key_F8);
    EXPECT_EQ(log().size(), before);
    EXPECT_EQ(state(), kMacroReady);

    auto* play = qobject_cast<QAbstractButton*>(m_window->GetDlgItem(ID_PLAY)->widget());
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->text(), "&Play");
    play->click();
    EXPECT_EQ(state(), kPlaying);
    playToEnd();
    command(ID_PLAY); // what the menu item "&Playback\tF8" sends
    EXPECT_EQ(state(), kPlaying);
    playToEnd();
    const auto written = log();
    EXPECT_EQ(std::count(written.begin(), written.end(), "Play begin"), 3);

    pressKey(m_window->widget(), Qt::Key_F9); // an accelerator that does exist
    EXPECT_EQ(state(), kRecording);
}

TEST_F(MainWindow, AlwaysOnTopTwiceLeavesTheWindowNormal) {
    start();
    command(ID_ALWAYS_ON_TOP);
    EXPECT_TRUE(itemChecked(ID_ALWAYS_ON_TOP));
    EXPECT_TRUE(g_options.flags & OPT_ALWAYS_ON_TOP);
    EXPECT_TRUE(GetWindowLong(m_window->m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
    command(ID_ALWAYS_ON_TOP);
    EXPECT_FALSE(itemChecked(ID_ALWAYS_ON_TOP));
    EXPECT_FALSE(g_options.flags & OPT_ALWAYS_ON_TOP);
    EXPECT_FALSE(GetWindowLong(m_window->m_hWnd, GWL_EXSTYLE) & WS_EX_TOPMOST);
}

TEST_F(MainWindow, ClosingTheWindowEndsItsRecordingOrPlayback) {
    m_dir.write("loop.qvm", macroFile("loop.qvm", kTwoKeys, kDefaultMacroFlags | OPT_LOOP));
    start();
    command(ID_RECORD);
    close();
    EXPECT_FALSE(qv::journal::recordHookInstalled());

    start(m_dir.file("loop.qvm"));
    for (int round = 0; round < 200 && m_backend.delivered().size() < 5; ++round) {
        QApplication::processEvents();
    }
    ASSERT_TRUE(qv::journal::playbackHookInstalled());
    close();
    EXPECT_FALSE(qv::journal::playbackHookInstalled());
    const std::size_t played = m_backend.delivered().size();
    QApplication::processEvents();
    EXPECT_EQ(m_backend.delivered().size(), played);
}

TEST_F(MainWindow, MinimizeQuestionIsAskedUntilItIsAnsweredYes) {
    start(m_dir.write("keys.qvm", macroFile("keys.qvm", kTwoKeys)));
    playToEnd();
    command(ID_MIN_ON_RECORD);
    command(ID_MIN_ON_PLAY);
    EXPECT_TRUE(itemChecked(ID_MIN_ON_RECORD));
    EXPECT_FALSE(itemChecked(ID_MIN_ON_PLAY));
    m_answers.answerMessageBox(IDNO);
    m_answers.answerMessageBox(IDYES);
    for (int play = 0; play < 3; ++play) {
        command(ID_PLAY);
        playToEnd();
    }
    const std::string question = "Is better to minimize the player wen you record in minimized mode\nMinimize now?";
    EXPECT_EQ(m_answers.messageTexts(), (std::vector<std::string>{question, question}));
    ASSERT_EQ(m_answers.messageBoxes().size(), 2u);
    EXPECT_EQ(m_answers.messageBoxes()[0].type & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(m_answers.messageBoxes()[0].caption, "Ostrel Calvento Recorder and Player ");
    EXPECT_TRUE(itemChecked(ID_MIN_ON_PLAY));
}

TEST_F(MainWindow, SafeStopEndsALoopingPlayback) {
    start(m_dir.write("loop.qvm", macroFile("loop.qvm", kTwoKeys, kDefaultMacroFlags | OPT_LOOP)));
    for (int round = 0; round < 200 && m_backend.delivered().size() < 9; ++round) {
        QApplication::processEvents();
    }
    ASSERT_GE(m_backend.delivered().size(), 9u) << "a second repetition has started";
    EXPECT_EQ(state(), kPlaying);
    qv::journal::safeStop();
    EXPECT_FALSE(qv::journal::playbackHookInstalled());
    EXPECT_EQ(state(), kMacroReady);
    EXPECT_EQ(log().back(), "Play end");
}

TEST_F(MainWindow, LoopWithQuitOnStopRepeatsUntilTheSafeStopThenQuits) {
    start(m_dir.write("loop.qvm", macroFile("loop.qvm", kTwoKeys, kDefaultMacroFlags | OPT_LOOP | OPT_QUIT_ON_STOP)));
    for (int round = 0; round < 200 && m_backend.delivered().size() < 9; ++round) {
        QApplication::processEvents();
    }
    ASSERT_GE(m_backend.delivered().size(), 9u);
    qv::journal::safeStop();
    EXPECT_FALSE(IsWindow(m_window->m_hWnd));
    forget();
    const auto written = log();
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[written.size() - 2], "Play end");
    EXPECT_EQ(written.back(), "Exit Quorvex");
}

TEST_F(MainWindow, ExecuteFirstFailuresAreReportedAndNothingPlays) {
    start(m_dir.write("keys.qvm", macroFile("keys.qvm", kTwoKeys)));
    playToEnd();
    struct Case {
        const char* commandLine;
        const char* caption;
        const char* message;
        const char* statusLine3;
        const char* statusLine4; // stored texts: a later write to line 3 empties line 4
        const char* logLine;
    };
    const Case cases[] = {
        {"", "No such window caption", "Error:\nCan't find application or window caption", "No such window caption", "",
         "Error can't find application or window caption"},
        {"/nonexistent/program --flag", "", "Error:\nError executing application", "/nonexistent/program --flag",
         "Error executing application", "Error executing application:"},
    };
    for (const Case& c : cases) {
        m_answers.clear();
        CopyText(g_options.executeFirst, c.commandLine);
        CopyText(g_options.waitWindowCaption, c.caption);
        m_window->CheckDlgButton(IDC_EXECUTE_FIRST_CHECK, BST_CHECKED);
        m_backend.clearDelivered();
        command(ID_PLAY);
        EXPECT_EQ(m_answers.messageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(std::string(QVHOOKSLINETEXT(3)), c.statusLine3);
        EXPECT_EQ(std::string(QVHOOKSLINETEXT(4)), c.statusLine4);
        EXPECT_TRUE(contains(log(), c.logLine)) << c.logLine;
        EXPECT_FALSE(qv::journal::playbackHookInstalled());
        EXPECT_EQ(state(), kMacroReady);
    }
}

TEST_F(MainWindow, ExecuteFirstTickedWithNothingToRunPlaysAtOnce) {
    start(m_dir.write("keys.qvm", macroFile("keys.qvm", kTwoKeys)));
    playToEnd();
    m_backend.clearDelivered();
    m_window->CheckDlgButton(IDC_EXECUTE_FIRST_CHECK, BST_CHECKED);
    command(ID_PLAY);
    playToEnd();
    EXPECT_EQ(m_backend.delivered().size(), 4u);
    EXPECT_TRUE(contains(log(), "Not execute any application"));
}

TEST_F(MainWindow, WaitForAWindowTakesNoCommandsAndF12AbortsIt) {
    start(m_dir.write("keys.qvm", macroFile("keys.qvm", kTwoKeys)));
    playToEnd();
    CopyText(g_options.executeFirst, "/bin/true");
    CopyText(g_options.waitWindowCaption, "A window that never comes");
    m_window->CheckDlgButton(IDC_EXECUTE_FIRST_CHECK, BST_CHECKED);
    QWidget* widget = m_window->widget();
    QTimer::singleShot(150, [widget] { pressKey(widget, Qt::Key_F9); });
    QTimer::singleShot(300, [widget] { pressKey(widget, Qt::Key_F12); });
    command(ID_PLAY);
    EXPECT_EQ(m_answers.messageTexts(), std::vector<std::string>{"Wait for window:\nAborted!"});
    EXPECT_EQ(std::string(QVHOOKSLINETEXT(3)), "Aborted!");
    const auto written = log();
    EXPECT_TRUE(contains(written, "Waiting for window:"));
    EXPECT_TRUE(contains(written, "Wait for window Aborted!"));
    EXPECT_FALSE(contains(written, "Record begin"));
    EXPECT_EQ(state(), kMacroReady);
}

TEST_F(MainWindow, MissingHelpFileIsReported) {
    start();
    command(ID_HELP_CONTENTS);
    ASSERT_EQ(m_answers.messageTexts().size(), 1u);
    EXPECT_NE(m_answers.messageTexts()[0].find(programFolder() + "/QUORVEX.HTML"), std::string::npos);
}

TEST_F(MainWindow, TemplateAndHelpAreBesideTheProgramWhateverTheCurrentFolder) {
    const std::filesystem::path deep = m_dir.file(std::string(120, 'a') + "/" + std::string(120, 'b') + "/end");
    std::filesystem::create_directories(deep);
    std::filesystem::current_path(deep);
    start();
    EXPECT_EQ(g_templatePath, programFolder() + "/QVMDAT.DAT");
    command(ID_HELP_CONTENTS);
    ASSERT_EQ(m_answers.messageTexts().size(), 1u);
    EXPECT_EQ(m_answers.messageTexts()[0], "The help file cannot be found:\n" + programFolder() + "/QUORVEX.HTML");
}

TEST_F(MainWindow, UnwritableLogDropsItsLinesAndTheWindowWorks) {
    std::filesystem::create_directories(m_dir.file("config/quorvex"));
    m_dir.write("config/quorvex/" + SettingsFileName(),
                "[QuorvexSet]\nLogfile=" + m_dir.file("no/such/dir.log") + "\n");
    start();
    EXPECT_EQ(state(), kNoMacro);
    command(ID_RECORD);
    command(ID_STOP);
    EXPECT_EQ(state(), kMacroReady);
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("no")));
    close();
    EXPECT_NE(profile().find("Logfile=" + m_dir.file("no/such/dir.log")), std::string::npos);
}

TEST_F(MainWindow, UserMenuShowsTheSlotsThatNameAFile) {
    std::filesystem::create_directories(m_dir.file("config/quorvex"));
    m_dir.write("config/quorvex/" + SettingsFileName(), "[UserMacros]\nFile2=two.qvm\nDesc2=&Two\nDesc3=No file\n"
                                                        "File4=four.qvm\nDesc4=\n");
    start();
    CMenu* user = m_window->GetMenu()->GetSubMenu(3);
    ASSERT_NE(user, nullptr);
    ASSERT_EQ(user->GetMenuItemCount(), 4);
    std::string text;
    user->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "&Define user macros...");
    EXPECT_EQ(user->GetMenuState(1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(user->GetMenuItemID(2), ID_USER_MACRO_1 + 1);
    user->GetMenuString(2, text, MF_BYPOSITION);
    EXPECT_EQ(text, "&Two");
    EXPECT_EQ(user->GetMenuItemID(3), ID_USER_MACRO_1 + 3);
    user->GetMenuString(3, text, MF_BYPOSITION);
    EXPECT_EQ(text, "");
    close();
    EXPECT_NE(profile().find("Desc3=No file"), std::string::npos);
}

TEST_F(MainWindow, CaptionFlashesWhileRecordingAndIsPlainAfterwards) {
    start();
    const std::string plain = "Quorvex - NoName.qvm";
    command(ID_RECORD);
    std::vector<std::string> shown;
    for (int tick = 0; tick < 4; ++tick) {
        ::SendMessage(m_window->m_hWnd, WM_TIMER, kFlashTimer, 0);
        shown.push_back(m_window->frameWidget()->windowTitle().toStdString());
    }
    EXPECT_NE(shown[0], shown[1]);
    EXPECT_EQ(shown[0], shown[2]);
    EXPECT_EQ(shown[1], shown[3]);
    EXPECT_TRUE(shown[0] == plain || shown[1] == plain);
    EXPECT_EQ(title(), plain);
    command(ID_STOP);
    EXPECT_EQ(m_window->frameWidget()->windowTitle().toStdString(), plain);
}

TEST_F(MainWindow, EnterPressesTheDefaultPlayButton) {
    start(m_dir.write("keys.qvm", macroFile("keys.qvm", kTwoKeys)));
    playToEnd();
    pressKey(m_window->GetDlgItem(ID_PLAY)->widget(), Qt::Key_Return);
    EXPECT_EQ(state(), kPlaying);
    pressKey(m_window->GetDlgItem(ID_PLAY)->widget(), Qt::Key_Return); // no second playback meanwhile
    playToEnd();
    EXPECT_EQ(m_backend.delivered().size(), 8u);
    const auto written = log();
    EXPECT_EQ(std::count(written.begin(), written.end(), "Play begin"), 2);
}

TEST_F(MainWindow, ExecuteAndRecordRecordsOnlyWhenTheApplicationIsReady) {
    start();
    CopyText(g_options.waitWindowCaption, "No such window caption");
    command(ID_EXECUTE_AND_RECORD);
    EXPECT_EQ(m_answers.messageTexts(), std::vector<std::string>{"Error:\nCan't find application or window caption"});
    EXPECT_EQ(state(), kNoMacro);
    EXPECT_FALSE(contains(log(), "Record begin"));

    CopyText(g_options.waitWindowCaption, "");
    command(ID_EXECUTE_AND_RECORD); // whatever the "Execute first:" box says
    EXPECT_EQ(state(), kRecording);
    const auto written = log();
    ASSERT_GE(written.size(), 2u);
    EXPECT_EQ(written[written.size() - 2], "Not execute any application");
    EXPECT_EQ(written.back(), "Record begin");
}

TEST_F(MainWindow, ControlsFollowTheTemplateInTabOrder) {
    struct Control {
        int id;
        const char* text;
        RECT units; // left, top, width, height in dialog units
        DWORD style;
    };
    const Control controls[] = {
        {ID_PLAY, "&Play", {212, 20, 50, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP},
        {ID_RECORD, "&Record", {212, 36, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
        {ID_EDIT_MACRO, "&Edit...", {212, 52, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
        {ID_COMPILE, "&Compile...", {212, 68, 50, 14}, BS_PUSHBUTTON | WS_TABSTOP},
        {IDC_EXECUTE_FIRST_CHECK, "E&xecute first:", {4, 5, 54, 10}, BS_AUTOCHECKBOX | WS_TABSTOP},
        {IDC_EXECUTE_FIRST_TEXT, "", {64, 4, 140, 13}, ES_AUTOHSCROLL | ES_READONLY | WS_BORDER | WS_TABSTOP},
        {ID_PLAYER_OPTIONS, ">>", {268, 20, 24, 30}, BS_PUSHBUTTON | WS_TABSTOP},
        {ID_COMPILER_OPTIONS, ">>", {268, 68, 24, 14}, BS_PUSHBUTTON | WS_TABSTOP},
        {ID_STOP, "Stop", {212, 4, 80, 14}, BS_PUSHBUTTON | WS_TABSTOP},
    };
    start();
    std::vector<QWidget*> tabOrder;
    for (const Control& control : controls) {
        CWnd* item = m_window->GetDlgItem(control.id);
        ASSERT_NE(item, nullptr) << control.id;
        EXPECT_EQ(item->GetWindowText(), control.text) << control.id;
        EXPECT_EQ(item->GetStyle() & control.style, control.style) << control.id;
        // Position and size are converted each on its own, as the template gives them.
        RECT expected = control.units;
        m_window->MapDialogRect(&expected);
        EXPECT_EQ(item->widget()->geometry(), QRect(expected.left, expected.top, expected.right, expected.bottom))
            << control.id;
        tabOrder.push_back(item->widget());
    }
    EXPECT_EQ(m_window->GetDefID() & 0xFFFF, ID_PLAY);
    // Stop comes last in the template, after the frames and the help text that take no focus.
    for (std::size_t i = 0; i + 1 < tabOrder.size(); ++i) {
        QWidget* next = tabOrder[i]->nextInFocusChain();
        while (next && !(next->focusPolicy() & Qt::TabFocus)) {
            next = next->nextInFocusChain();
        }
        EXPECT_EQ(next, tabOrder[i + 1]) << i;
    }

    std::vector<std::string> frames;
    for (const QGroupBox* box : m_window->widget()->findChildren<QGroupBox*>()) {
        frames.push_back(box->title().toStdString());
    }
    std::sort(frames.begin(), frames.end());
    EXPECT_EQ(frames, (std::vector<std::string>{"Help", "Status"}));
    bool helpText = false;
    for (const QLabel* label : m_window->widget()->findChildren<QLabel*>()) {
        helpText |= label->text().toStdString() ==
                    "Begin record with the \"Record\" button, Play end Edit the macros and then compile to create an "
                    "EXE file (>> is the option button), or use \"Help | Open Wizard...\"";
    }
    EXPECT_TRUE(helpText);
}

TEST_F(MainWindow, MenuBarTextsAndCommands) {
    struct Item {
        const char* text; // "" for a separator
        UINT id;          // 0 for a pop-up
    };
    const std::vector<std::pair<std::string, std::vector<Item>>> bar = {
        {"&File",
         {{"&New\tCtrl+N", ID_FILE_NEW},
          {"&Open...\tCtrl+O", ID_FILE_OPEN},
          {"&Open template...", ID_FILE_OPEN_TEMPLATE},
          {"&Save\tCtrl+S", ID_FILE_SAVE},
          {"&Save As...", ID_FILE_SAVE_AS},
          {"", 0},
          {"&Compile (generate EXE file)", ID_COMPILE},
          {"", 0},
          {"E&xit\tAlt+F4", ID_APP_EXIT}}},
        {"&Edit", {{"&Delete current macro", ID_DELETE_MACRO}, {"", 0}, {"&Edit macro...", ID_EDIT_MACRO}}},
        {"&Macro",
         {{"&Stop\tF12", ID_STOP},
          {"&Playback\tF8", ID_PLAY},
          {"&Record\tF9", ID_RECORD},
          {"&Execute and Record\tF10", ID_EXECUTE_AND_RECORD},
          {"", 0},
          {"Send &keystrokes only ", 0}}},
        {"&User", {{"&Define user macros...", ID_DEFINE_USER_MACROS}, {"", 0}}},
        {"&Options",
         {{"&Playback / Record...", ID_PLAYER_OPTIONS},
          {"&Compile...", ID_COMPILER_OPTIONS},
          {"", 0},
          {"&View log file...", ID_VIEW_LOG}}},
        {"&Window",
         {{"&Minimize on record", ID_MIN_ON_RECORD},
          {"Minimize on play", ID_MIN_ON_PLAY},
          {"&Always on top", ID_ALWAYS_ON_TOP}}},
        {"&Help",
         {{"&Open Wizard...", ID_OPEN_WIZARD},
          {"", 0},
          {"&Contents...\tF1", ID_HELP_CONTENTS},
          {"&Tip of the day...", ID_TIP_OF_THE_DAY},
          {"", 0},
          {"&About Quorvex...\tCtrl+A", ID_APP_ABOUT}}},
    };
    start();
    CMenu* menu = m_window->GetMenu();
    ASSERT_EQ(menu->GetMenuItemCount(), int(bar.size()));
    std::string text;
    for (int popup = 0; popup < int(bar.size()); ++popup) {
        menu->GetMenuString(popup, text, MF_BYPOSITION);
        EXPECT_EQ(text, bar[popup].first);
        CMenu* items = menu->GetSubMenu(popup);
        ASSERT_NE(items, nullptr) << popup;
        const std::vector<Item>& expected = bar[popup].second;
        ASSERT_EQ(items->GetMenuItemCount(), int(expected.size())) << text; // no user macros named
        for (int position = 0; position < int(expected.size()); ++position) {
            const Item& item = expected[position];
            if (!*item.text) {
                EXPECT_TRUE(items->GetMenuState(position, MF_BYPOSITION) & MF_SEPARATOR) << text << position;
                continue;
            }
            items->GetMenuString(position, text, MF_BYPOSITION);
            EXPECT_EQ(text, item.text);
            if (item.id) {
                EXPECT_EQ(items->GetMenuItemID(position), item.id) << item.text;
            }
        }
    }
    CMenu* keystrokes = menu->GetSubMenu(2)->GetSubMenu(5);
    ASSERT_NE(keystrokes, nullptr);
    ASSERT_EQ(keystrokes->GetMenuItemCount(), 2);
    keystrokes->GetMenuString(0, text, MF_BYPOSITION);
    EXPECT_EQ(text, "&Define...");
    EXPECT_EQ(keystrokes->GetMenuItemID(0), ID_DEFINE_KEYSTROKES);
    keystrokes->GetMenuString(1, text, MF_BYPOSITION);
    EXPECT_EQ(text, "&Send\tF5");
    EXPECT_EQ(keystrokes->GetMenuItemID(1), ID_SEND_KEYSTROKES);
}

TEST_F(MainWindow, AcceleratorTableHasItsTenKeys) {
    const std::vector<ACCEL> expected = {
        {FVIRTKEY | FCONTROL, 'A', ID_APP_ABOUT},
        {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
        {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
        {FVIRTKEY | FCONTROL, 'S', ID_FILE_SAVE},
        {FVIRTKEY, VK_F1, ID_HELP_CONTENTS},
        {FVIRTKEY, VK_F5, ID_SEND_KEYSTROKES},
        {FVIRTKEY, VK_F9, ID_RECORD},
        {FVIRTKEY, VK_F10, ID_EXECUTE_AND_RECORD},
        {FVIRTKEY, VK_F12, ID_STOP},
        {FVIRTKEY | FALT, VK_F4, ID_APP_EXIT},
    };
    const qv::ui::AcceleratorTemplate* table = qv::ui::loadAcceleratorTable("101");
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->entries.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(table->entries[i].fVirt, expected[i].fVirt) << i;
        EXPECT_EQ(table->entries[i].key, expected[i].key) << i;
        EXPECT_EQ(table->entries[i].cmd, expected[i].cmd) << i;
    }
}

TEST_F(MainWindow, FrameOffersMinimiseAndCloseButNoMaximiseOrSizing) {
    start();
    QWidget* frame = m_window->frameWidget();
    const Qt::WindowFlags flags = frame->windowFlags();
    for (Qt::WindowType hint : {Qt::CustomizeWindowHint, Qt::WindowTitleHint, Qt::WindowSystemMenuHint,
                                Qt::WindowMinimizeButtonHint, Qt::WindowCloseButtonHint}) {
        EXPECT_TRUE(flags.testFlag(hint)) << hint;
    }
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(frame->minimumSize(), frame->maximumSize());
}

TEST_F(MainWindow, StartsCentredOnTheScreenOnTheEightPixelGrid) {
    start();
    // The size of the window as the program knows it before the window manager frames it.
    const QSize size = m_window->frameWidget()->size();
    RECT client{0, 0, 298, 130};
    m_window->MapDialogRect(&client);
    EXPECT_EQ(size.width(), client.right);
    EXPECT_GT(size.height(), client.bottom); // with the menu bar
    RECT window{};
    m_window->GetWindowRect(&window);
    EXPECT_EQ(window.left, ((GetSystemMetrics(SM_CXSCREEN) - size.width()) / 2 + 4) & ~7);
    EXPECT_EQ(window.top, (GetSystemMetrics(SM_CYSCREEN) - size.height()) / 2);
}

TEST_F(MainWindow, WithoutAJournalPlayAndRecordSayWhyAndTheWindowStays) {
    start(m_dir.write("keys.qvm", macroFile("keys.qvm", kTwoKeys)));
    playToEnd();
    g_options.flags |= OPT_QUIT_ON_STOP;
    qvtest::UnavailableJournal unavailable(m_backend);
    for (UINT id : {ID_PLAY, ID_RECORD}) {
        PRINTMSG(4, "");
        command(id);
        EXPECT_EQ(std::string(QVHOOKSLINETEXT(4)), "No XTEST extension on this display") << id;
        ASSERT_TRUE(IsWindow(m_window->m_hWnd)) << id;
        EXPECT_EQ(state(), kMacroReady) << id;
    }
    EXPECT_FALSE(contains(log(), "Exit Quorvex"));
}

TEST_F(MainWindow, RecordWithoutAJournalKeepsTheMacroEvents) {
    start(m_dir.write("keys.qvm", macroFile("keys.qvm", kTwoKeys)));
    playToEnd();
    {
        qvtest::UnavailableJournal unavailable(m_backend);
        command(ID_RECORD);
    }
    EXPECT_EQ(state(), kMacroReady);
    m_backend.clearDelivered();
    command(ID_PLAY);
    playToEnd();
    EXPECT_EQ(m_backend.delivered().size(), 4u);
}

TEST_F(MainWindow, StatusLineLeftPendingByAClosedWindowIsDropped) {
    start();
    PRINTMSG(4, "written as the program ends");
    close();
    // The status panel shows its lines a moment later; by then the window is gone, though its widgets
    // wait for a deferred delete that no event loop has run yet.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 100) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    SUCCEED();
}

// Record, Stop at once, Play on a looping macro: the empty list plays nothing, so no repetition follows.
TEST_F(MainWindow, LoopOfAnEmptyListEndsAfterOneRepetition) {
    start(m_dir.write("loop.qvm", macroFile("loop.qvm", kTwoKeys, kDefaultMacroFlags | OPT_LOOP)));
    for (int round = 0; round < 200 && m_backend.delivered().size() < 9; ++round) {
        QApplication::processEvents();
    }
    qv::journal::safeStop();
    command(ID_RECORD);
    command(ID_STOP);
    m_backend.clearDelivered();
    command(ID_PLAY);
    for (int round = 0; round < 200; ++round) {
        QApplication::processEvents();
    }
    EXPECT_FALSE(qv::journal::playbackHookInstalled());
    EXPECT_EQ(state(), kMacroReady);
    EXPECT_TRUE(m_backend.delivered().empty());
    const auto written = log();
    EXPECT_EQ(std::count(written.begin(), written.end(), "Play begin"), 2);
    EXPECT_EQ(std::count(written.begin(), written.end(), "Play end"), 2);
    EXPECT_EQ(std::vector<std::string>(written.end() - 4, written.end()),
              (std::vector<std::string>{"Record begin", "Record end", "Play begin", "Play end"}));
}

// However long a loop runs, its Play writes three lines: its begin, how many repetitions were made,
// its end.
TEST_F(MainWindow, LongLoopWritesItsBeginItsRepetitionCountAndItsEnd) {
    start(m_dir.write("loop.qvm", macroFile("loop.qvm", kTwoKeys, kDefaultMacroFlags | OPT_LOOP)));
    for (int round = 0; round < 2000 && m_backend.delivered().size() < 4 * 50 + 1; ++round) {
        QApplication::processEvents();
    }
    ASSERT_GT(m_backend.delivered().size(), 4u * 50);
    qv::journal::safeStop();
    EXPECT_EQ(state(), kMacroReady);
    EXPECT_EQ(log(), (std::vector<std::string>{"Quorvex LogFile Created!", "Loaded Profile", "Play begin",
                                               "Repetitions: 51", "Play end"}));
}

// A recording the journal cannot start is not shown as running: the reason stays on line 4 and the
// window is back at once.
TEST_F(MainWindow, ARecordingThatCannotStartSaysWhyAndEndsAtOnce) {
    start(m_dir.write("keys.qvm", macroFile("keys.qvm", kTwoKeys)));
    playToEnd();
    m_backend.clearDelivered();
    m_backend.failNextRecordingStart("Cannot record: the X server did not start the recording");
    command(ID_RECORD);
    EXPECT_FALSE(qv::journal::recordHookInstalled());
    EXPECT_EQ(state(), kMacroReady);
    EXPECT_EQ(std::string(QVHOOKSLINETEXT(4)), "Cannot record: the X server did not start the recording");
    const auto written = log();
    EXPECT_EQ(std::vector<std::string>(written.end() - 2, written.end()),
              (std::vector<std::string>{"Record begin", "Record end"}));
    command(ID_RECORD);
    EXPECT_EQ(state(), kRecording) << "the next start works";
}

} // namespace
