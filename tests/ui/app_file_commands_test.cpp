// The File menu, Delete current macro, the edit cycle and leaving the program, offscreen on the
// in-memory journal: each command's paths with the messages, log lines, title and command states.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_dlg.h"
#include "editor/editor_dlg.h"
#include "editor/editor_ids.h"
#include "editor/new_macro_dlg.h"
#include "resources/app_strings.h"

#include "support/clean_engine.h"
#include "support/dialog_fixture.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "ui/app_macro_file.h"

#include <qvhooks.h>
#include <qvplatform/afxwin.h>
#include <qvplatform/journal.h>
#include <qvplatform/journal_memory.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

using qvtest::macroFile;
using qvtest::TempDir;
using Lines = std::vector<std::string>;

constexpr uint16_t kKeyDown = 0x100;
constexpr uint16_t kKeyUp = 0x101;

const std::vector<EVENTMSG> kTwoKeys = {
    {kKeyDown, 0x1e41, 0, 5000}, {kKeyUp, 0x1e41, 0, 5080}, {kKeyDown, 0x3042, 0, 5300}, {kKeyUp, 0x3042, 0, 5340}};
const std::string kTwoKeysText = "256\t5000\t7745\t0\r\n257\t5080\t7745\t0\r\n256\t5300\t12354\t0\r\n"
                                 "257\t5340\t12354\t0\r\n";

Lines linesOf(const std::string& text) {
    Lines found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        found.push_back(line);
    }
    return found;
}

DisplaySize display() {
    return GetDisplaySize(nullptr);
}

// A macro file saved at this display's size, with the stored name, flags and description given.
std::string macroAtThisSize(const char* storedName, const std::vector<EVENTMSG>& events,
                            uint16_t flags = kDefaultMacroFlags, const char* description = "") {
    std::string bytes = macroFile(storedName, events, flags);
    MacroOptions header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    header.screenWidth = display().width;
    header.screenHeight = display().height;
    std::strcpy(header.description, description);
    std::memcpy(bytes.data(), &header, sizeof(header));
    return bytes;
}

class FileCommands : public qvtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        setenv("XDG_CONFIG_HOME", m_dir.file("config").c_str(), 1);
        m_backend.setAutoRun(true);
        RegisterAppStrings();
        m_window = new CMainDlg("");
        m_answers.clear();
    }
    void TearDown() override {
        if (m_window) {
            close();
        }
        if (m_window) {
            m_answers.answerMessageBox(IDNO); // the recording offered for saving is left unsaved
            close();
        }
        DELETEMSG();
        DialogFixture::TearDown();
    }

    void close() {
        ::SendMessage(m_window->m_hWnd, WM_CLOSE, 0, 0);
        if (!IsWindow(m_window->m_hWnd)) {
            forget();
        }
    }
    // The window has closed itself: its object goes, and its quit request is taken as the program's
    // message loop would take it, so that later dialogs run their loops again.
    void forget() {
        delete m_window;
        m_window = nullptr;
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        QCoreApplication::exec();
    }
    void command(UINT id) { ::SendMessage(m_window->m_hWnd, WM_COMMAND, id, 0); }
    std::string title() { return m_window->GetWindowText(); }
    // The log after the start-up lines.
    Lines log() {
        Lines all = linesOf(TempDir::read(m_dir.file("Quorvex.log")));
        const auto started = std::find(all.begin(), all.end(), "Loaded Profile");
        return Lines(started == all.end() ? all.begin() : started + 1, all.end());
    }
    bool itemEnabled(UINT id) {
        return !(m_window->GetMenu()->GetMenuState(id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    }
    bool itemChecked(UINT id) { return m_window->GetMenu()->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED; }
    // Lets the in-memory journal play until the playback has ended.
    void playToEnd() {
        for (int round = 0; round < 100 && !m_window->GetDlgItem(ID_PLAY)->IsWindowEnabled(); ++round) {
            QApplication::processEvents();
        }
    }
    // Play, Edit and Save on together (macro ready) or off together (no macro).
    bool macroReady() {
        const bool play = m_window->GetDlgItem(ID_PLAY)->IsWindowEnabled();
        EXPECT_EQ(play, itemEnabled(ID_EDIT_MACRO));
        EXPECT_EQ(play, itemEnabled(ID_FILE_SAVE));
        EXPECT_TRUE(m_window->GetDlgItem(ID_RECORD)->IsWindowEnabled());
        return play;
    }
    // The engine's event list in the text form, without the header ("" when empty).
    std::string events() {
        const std::string file = m_dir.file("events.check");
        std::filesystem::remove(file);
        TXTEXPORTRECORDEDMSGS(file.c_str(), 0);
        return TempDir::read(file);
    }
    void record(const std::vector<EVENTMSG>& input) {
        command(ID_RECORD);
        for (const EVENTMSG& event : input) {
            m_backend.feed(event);
        }
        command(ID_STOP);
    }
    // Opens path through the Open dialog.
    void open(const std::string& path) {
        m_answers.answerFileDialog(path);
        command(ID_FILE_OPEN);
    }

    // Edit macro, deleting line index in the editor.
    void editDeletingLine(int index) {
        m_answers.answerDialog([index](CDialog& dialog) {
            auto& editor = static_cast<CEditorDlg&>(dialog);
            editor.m_listEvents.SetCurSel(index);
            editor.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_DELETE, BN_CLICKED));
            editor.SendMessage(WM_COMMAND, IDOK);
        });
        command(ID_EDIT_MACRO);
    }

    qvtest::CleanEngine m_engine; // the engine's own journal, in front of the fixture's
    qv::journal::MemoryBackend& m_backend = m_engine.backend();
    CMainDlg* m_window = nullptr;
};

TEST_F(FileCommands, FileDialogsHaveTheirFiltersNamesAndDirectoryRule) {
    command(ID_FILE_OPEN);
    m_answers.answerMessageBox(IDYES);
    command(ID_FILE_OPEN_TEMPLATE);
    command(ID_FILE_SAVE_AS);
    const auto& asked = m_answers.fileDialogs();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_TRUE(asked[0].open);
    EXPECT_EQ(asked[0].defaultExtension, "qvm");
    EXPECT_EQ(asked[0].fileName, "*.qvm");
    EXPECT_EQ(asked[0].filter, "Ostrel macros|*.qvm|Import *.txt|*.txt|All|*.*||");
    EXPECT_EQ(asked[0].flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT);
    EXPECT_TRUE(asked[1].open);
    EXPECT_EQ(asked[1].defaultExtension, "qvt");
    EXPECT_EQ(asked[1].fileName, "*.qvt");
    EXPECT_EQ(asked[1].filter, "Templates|*.qvt|Ostrel macros|*.qvm|All|*.*||");
    EXPECT_EQ(asked[1].flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR);
    EXPECT_FALSE(asked[2].open);
    EXPECT_EQ(asked[2].defaultExtension, "qvm");
    EXPECT_EQ(asked[2].fileName, "noname.qvm");
    EXPECT_EQ(asked[2].filter, "Ostrel macros|*.qvm|Templates|*.qvt|Export *.txt|*.txt|All|*.*||");
    EXPECT_EQ(asked[2].flags, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR);
    // Cancelled dialogs change nothing.
    EXPECT_FALSE(macroReady());
    EXPECT_EQ(title(), "Quorvex - NoName.qvm");
    EXPECT_TRUE(log().empty());

    // Open makes the chosen file's folder the current one; Save As does not.
    std::filesystem::create_directory(m_dir.file("sub"));
    const std::string inSub = m_dir.write("sub/keys.qvm", macroAtThisSize("keys.qvm", kTwoKeys));
    m_answers.answerFileDialog(m_dir.file("other/ignored.txt"));
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(std::filesystem::current_path(), m_dir.path());
    open(inSub);
    EXPECT_EQ(std::filesystem::current_path(), m_dir.file("sub"));
}

TEST_F(FileCommands, OpenShowsAndSavesTheFileTheUserOpened) {
    const std::string moved = m_dir.write("moved.qvm", macroAtThisSize("C:\\gone\\stored.qvm", kTwoKeys));
    open(moved);
    EXPECT_TRUE(m_answers.messageTexts().empty());
    EXPECT_TRUE(macroReady());
    EXPECT_FALSE(m_window->GetDlgItem(ID_STOP)->IsWindowEnabled());
    EXPECT_EQ(title(), "Quorvex - " + moved);
    EXPECT_EQ(log(), (Lines{"OK resolution", "OK load:", moved}));
    EXPECT_EQ(events(), kTwoKeysText);
    EXPECT_FALSE(itemEnabled(ID_SEND_KEYSTROKES));

    const std::string before = TempDir::read(moved);
    command(ID_FILE_SAVE);
    EXPECT_EQ(TempDir::read(moved).size(), before.size());
    EXPECT_EQ(std::string(g_options.macroPath), moved);
    EXPECT_FALSE(std::filesystem::exists(m_dir.file("C:\\gone\\stored.qvm")));
}

TEST_F(FileCommands, OpenAppliesTheStoredOptions) {
    MacroOptions header{};
    std::string bytes = macroAtThisSize(
        "o.qvm", kTwoKeys, kDefaultMacroFlags | OPT_SHOW_DESCRIPTION | OPT_ALWAYS_ON_TOP | OPT_MIN_ON_RECORD,
        "Types two letters");
    std::memcpy(&header, bytes.data(), sizeof(header));
    std::strcpy(header.executeFirst, "xterm");
    std::strcpy(header.keystrokes, "abc");
    std::memcpy(bytes.data(), &header, sizeof(header));
    open(m_dir.write("o.qvm", bytes));
    ASSERT_EQ(m_answers.messageBoxes().size(), 1u);
    EXPECT_EQ(m_answers.messageBoxes()[0].caption, "Description");
    EXPECT_EQ(m_answers.messageBoxes()[0].text, "Types two letters");
    EXPECT_EQ(m_answers.messageBoxes()[0].type, MB_ICONINFORMATION | MB_OK);
    EXPECT_TRUE(itemChecked(ID_ALWAYS_ON_TOP));
    EXPECT_TRUE(itemChecked(ID_MIN_ON_RECORD));
    EXPECT_TRUE(itemChecked(ID_MIN_ON_PLAY));
    EXPECT_TRUE(itemEnabled(ID_SEND_KEYSTROKES));
    EXPECT_EQ(m_window->GetDlgItemText(IDC_EXECUTE_FIRST_TEXT), "xterm");
    EXPECT_EQ(m_window->IsDlgButtonChecked(IDC_EXECUTE_FIRST_CHECK), 1u);
}

TEST_F(FileCommands, ACommandLineStartShowsTheNamedFileAndACompiledStartTheStoredName) {
    const std::string named = m_dir.write("named.qvm", macroAtThisSize("C:\\old\\stored.qvm", kTwoKeys));
    m_window->LoadAndRun(0, named);
    EXPECT_EQ(title(), "Quorvex - " + named);
    playToEnd();
    const std::string program = std::string(100, 'P') + qvtest::macroHeader("MyMacro.exe", kDefaultMacroFlags, 100) +
                                qvtest::eventRecords(kTwoKeys);
    m_window->LoadAndRun(100, m_dir.write("MyMacro.exe", program));
    EXPECT_EQ(title(), "Quorvex - MyMacro.exe");
    playToEnd();
}

TEST_F(FileCommands, TextListsAreKnownByTheirExtensionInAnyCase) {
    for (const char* name : {"events.txt", "EVENTS.TXT", "Events.Txt"}) {
        m_answers.clear();
        const std::string path = m_dir.write(name, "# Quorvex macro event list\r\n" + kTwoKeysText);
        open(path);
        EXPECT_TRUE(m_answers.messageTexts().empty()) << name;
        EXPECT_EQ(events(), kTwoKeysText) << name;
        EXPECT_TRUE(macroReady());
        EXPECT_EQ(title(), "Quorvex - NoName.qvm");
        EXPECT_EQ(log(), (Lines{"OK resolution", "OK load:", "NoName.qvm"}));
        std::filesystem::remove(m_dir.file("Quorvex.log"));
    }
}

TEST_F(FileCommands, BadFilesGiveTheLoadErrorAndLeaveAnEmptyDefaultMacro) {
    std::string longName(300, 'x');
    const std::string cases[] = {
        m_dir.write("damaged.qvm", "QVME\x04"),
        m_dir.write("newer.qvm", macroFile("newer.qvm", kTwoKeys).replace(4, 1, "\x05")),
        m_dir.file("vanished.qvm"),
        m_dir.write("a-file", "") + "/inside.qvm",
        m_dir.file(longName + ".qvm"),
    };
    for (const std::string& path : cases) {
        const std::string opened = m_dir.write("good.qvm", macroAtThisSize("good.qvm", kTwoKeys));
        open(opened);
        std::filesystem::remove(m_dir.file("Quorvex.log"));
        m_answers.clear();
        open(path);
        EXPECT_EQ(m_answers.messageTexts(), Lines{"Error:\nLoading file"}) << path;
        EXPECT_EQ(log(), (Lines{"Error Loading:", path}));
        EXPECT_EQ(title(), "Quorvex - " + opened) << "the title is not switched";
        if (path.size() > 255) {
            EXPECT_EQ(events(), kTwoKeysText) << "a name that does not fit replaces nothing";
        } else {
            EXPECT_EQ(events(), "");
            EXPECT_EQ(std::string(g_options.macroPath), "NoName.qvm");
            EXPECT_EQ(uint16_t{g_options.flags}, kDefaultMacroFlags);
        }
    }
    m_answers.clear();
    open(m_dir.file("vanished.txt"));
    EXPECT_EQ(m_answers.messageTexts(), Lines{"Error:\nLoading file"});
    EXPECT_EQ(log().back(), "Error Loading:" + m_dir.file("vanished.txt"));
}

TEST_F(FileCommands, JunkAndLongLinesInATextListNeverStopTheImport) {
    std::string binary(4096, '\0');
    for (std::size_t i = 0; i < binary.size(); ++i) {
        binary[i] = char(i * 37 % 256);
    }
    const std::string cases[] = {m_dir.write("junk.txt", "hello world\nthis is not, a list\n\n,,,\n"),
                                 m_dir.write("binary.txt", binary),
                                 m_dir.write("long.txt", std::string(1 << 20, '7') + "\n")};
    for (const std::string& path : cases) {
        const std::string before = TempDir::read(path);
        open(path);
        EXPECT_EQ(TempDir::read(path), before);
        EXPECT_EQ(title(), "Quorvex - NoName.qvm");
    }
}

TEST_F(FileCommands, ResolutionQuestionYesOpensNoLeavesAnEmptyMacro) {
    std::string bytes = macroFile("small.qvm", kTwoKeys);
    MacroOptions header;
    std::memcpy(&header, bytes.data(), sizeof(header));
    header.screenWidth = 640;
    header.screenHeight = 480;
    std::memcpy(bytes.data(), &header, sizeof(header));
    const std::string path = m_dir.write("small.qvm", bytes);
    const std::string question =
        "This macro was created on diferent display resolution!\nChange the resolution of your "
        "display adaptor to:\n640 x 480 pixels\nContinue?";

    m_answers.answerMessageBox(IDYES);
    open(path);
    EXPECT_EQ(m_answers.messageTexts(), Lines{question});
    EXPECT_EQ(m_answers.messageBoxes()[0].type, MB_YESNO | MB_ICONINFORMATION);
    EXPECT_EQ(events(), kTwoKeysText);
    EXPECT_TRUE(macroReady());
    EXPECT_EQ(log(), (Lines{"Diferent display resolution:", "640 x 480 pixels", "OK load:", path}));

    std::filesystem::remove(m_dir.file("Quorvex.log"));
    m_answers.answerMessageBox(IDNO);
    open(path);
    EXPECT_EQ(events(), "");
    EXPECT_FALSE(macroReady());
    EXPECT_EQ(title(), "Quorvex - NoName.qvm");
    EXPECT_EQ(log(), (Lines{"Diferent display resolution:", "640 x 480 pixels"}));

    // Without recorded mouse events the size does not matter.
    header.flags = kDefaultMacroFlags & ~OPT_RECORD_MOUSE;
    std::memcpy(bytes.data(), &header, sizeof(header));
    m_answers.clear();
    open(m_dir.write("keys-only.qvm", bytes));
    EXPECT_TRUE(m_answers.messageTexts().empty());
    EXPECT_EQ(log().at(2), "OK resolution");
}

TEST_F(FileCommands, OpenTemplateTakesTheOptionsAndKeepsTheEventsAndTheirFile) {
    const std::string macro = m_dir.write("mine.qvm", macroAtThisSize("mine.qvm", kTwoKeys));
    open(macro);
    const std::string templateFile = m_dir.write(
        "loop.qvt", macroAtThisSize("C:\\templates\\loop.qvt", {}, kDefaultMacroFlags | OPT_LOOP | OPT_SHOW_DESCRIPTION,
                                    "Loops for ever"));
    std::filesystem::remove(m_dir.file("Quorvex.log"));
    m_answers.clear();

    m_answers.answerMessageBox(IDNO);
    command(ID_FILE_OPEN_TEMPLATE);
    EXPECT_TRUE(m_answers.fileDialogs().empty());
    m_answers.answerMessageBox(IDYES);
    m_answers.answerFileDialog(templateFile);
    command(ID_FILE_OPEN_TEMPLATE);
    EXPECT_EQ(m_answers.messageTexts(),
              (Lines{"Do you want to overwrite the current options from the template file?",
                     "Do you want to overwrite the current options from the template file?", "Loops for ever"}));
    EXPECT_EQ(m_answers.messageBoxes()[0].type, MB_YESNO | MB_ICONINFORMATION);
    EXPECT_EQ(g_options.flags & OPT_LOOP, OPT_LOOP);
    EXPECT_EQ(std::string(g_options.description), "Tipe description here!");
    EXPECT_EQ(events(), kTwoKeysText);
    EXPECT_EQ(std::string(g_options.macroPath), macro);
    EXPECT_EQ(title(), "Quorvex - " + macro);
    EXPECT_EQ(log(), (Lines{"OK load template:", templateFile}));
    command(ID_FILE_SAVE);
    EXPECT_EQ(TempDir::read(templateFile).size(), kMacroHeaderSize) << "the template stays as it was";

    m_answers.answerMessageBox(IDYES);
    m_answers.answerFileDialog(m_dir.file("missing.qvt"));
    command(ID_FILE_OPEN_TEMPLATE);
    EXPECT_EQ(m_answers.messageTexts().back(), "Error:\nLoading file");
    EXPECT_EQ(log(), (Lines{"OK load template:", templateFile, "Error Loading:", m_dir.file("missing.qvt")}));
    EXPECT_EQ(events(), kTwoKeysText);
}

TEST_F(FileCommands, SaveWritesNoNameIntoTheCurrentFolderAndFailuresKeepTheOldFile) {
    record(kTwoKeys);
    command(ID_FILE_SAVE);
    const std::string saved = TempDir::read(m_dir.file("NoName.qvm"));
    ASSERT_EQ(saved.size(), kMacroHeaderSize + 4 * 10);
    MacroOptions header;
    std::memcpy(&header, saved.data(), sizeof(header));
    EXPECT_EQ(int32_t{header.startOffset}, 0);
    EXPECT_EQ(int32_t{header.screenWidth}, display().width);
    EXPECT_EQ(log(), (Lines{"Record begin", "Record end"})) << "a successful save logs nothing";

    record({{kKeyDown, 0x1e41, 0, 7000}});
    {
        qvtest::FileSizeLimit full(2000); // the log still fits
        command(ID_FILE_SAVE);
    }
    EXPECT_EQ(m_answers.messageTexts(), Lines{"Error:\nSaving file"});
    EXPECT_EQ(log(),
              (Lines{"Record begin", "Record end", "Record begin", "Record end", "Error Saving:", "NoName.qvm"}));
    EXPECT_EQ(TempDir::read(m_dir.file("NoName.qvm")), saved);
}

TEST_F(FileCommands, SaveAsOnAFullDiskKeepsTheOldFileAndLeavesNoTemporaryFile) {
    record(kTwoKeys);
    const auto folder = [this] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_dir.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    };
    // Each limit lies below what the save writes: a macro of two keys, or their text list.
    for (const auto& [name, limit] : {std::pair{"old.qvm", 2000}, std::pair{"old.txt", 100}}) {
        const std::string before(5000, 'o');
        const std::string path = m_dir.write(name, before);
        const auto namesBefore = folder();
        m_answers.clear();
        m_answers.answerFileDialog(path);
        {
            qvtest::FileSizeLimit full(static_cast<rlim_t>(limit));
            command(ID_FILE_SAVE_AS);
        }
        EXPECT_EQ(m_answers.messageTexts(), Lines{"Error:\nSaving file"}) << name;
        EXPECT_EQ(TempDir::read(path), before) << name;
        EXPECT_EQ(folder(), namesBefore) << name << ": no temporary file is left";
    }
}

TEST_F(FileCommands, SaveAsWritesAMacroOrATextList) {
    command(ID_FILE_SAVE_AS); // cancelled
    m_answers.answerFileDialog(m_dir.file("empty.TXT"));
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(m_answers.messageTexts(), Lines{"Error:\nSaving file"});
    EXPECT_EQ(log(), Lines{"Error Saving export txt:" + m_dir.file("empty.TXT")});

    record(kTwoKeys);
    m_answers.clear();
    m_answers.answerFileDialog(m_dir.file("list.txt"));
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(TempDir::read(m_dir.file("list.txt")),
              "# Quorvex macro event list\r\n# Message, Time, ParamL, ParamH\r\n" + kTwoKeysText);
    EXPECT_EQ(std::string(g_options.macroPath), "NoName.qvm");
    EXPECT_EQ(title(), "Quorvex - NoName.qvm");

    m_answers.answerFileDialog(m_dir.file("named"));
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(TempDir::read(m_dir.file("named.qvm")).size(), kMacroHeaderSize + 40);
    EXPECT_EQ(title(), "Quorvex - " + m_dir.file("named.qvm"));
    EXPECT_EQ(log().back(), m_dir.file("named.qvm"));
    EXPECT_EQ(log().end()[-2], "OK save:");
    EXPECT_TRUE(macroReady());
    EXPECT_TRUE(m_answers.messageTexts().empty());

    // A failed Save As leaves Save writing the file the title names.
    const std::string unwritable = m_dir.write("a-file", "") + "/inside.qvm";
    m_answers.answerFileDialog(unwritable);
    command(ID_FILE_SAVE_AS);
    EXPECT_EQ(m_answers.messageTexts(), Lines{"Error:\nSaving file"});
    EXPECT_EQ(log().end()[-2], "Error Saving:");
    EXPECT_EQ(log().back(), unwritable);
    EXPECT_EQ(std::string(g_options.macroPath), m_dir.file("named.qvm"));
}

TEST_F(FileCommands, NewAsksTwiceAndStartsAnEmptyMacroOfTheChosenType) {
    open(m_dir.write("keys.qvm", macroAtThisSize("keys.qvm", kTwoKeys)));
    m_answers.clear();
    std::filesystem::remove(m_dir.file("Quorvex.log"));
    m_answers.answerMessageBox(IDNO);
    command(ID_FILE_NEW);
    m_answers.answerMessageBox(IDYES); // then the New macro dialog is cancelled
    command(ID_FILE_NEW);
    EXPECT_EQ(m_answers.dialogsShown(), std::vector<UINT>{IDD_NEW_MACRO});
    EXPECT_EQ(events(), kTwoKeysText);
    EXPECT_TRUE(macroReady());

    m_answers.answerMessageBox(IDYES);
    m_answers.answerDialog([](CDialog& dialog) { dialog.SendMessage(WM_COMMAND, IDOK); });
    command(ID_FILE_NEW);
    EXPECT_EQ(m_answers.messageTexts(), Lines(3, "Do you want to create a new macro?"));
    EXPECT_EQ(events(), "");
    EXPECT_FALSE(macroReady());
    EXPECT_FALSE(itemEnabled(ID_DELETE_MACRO));
    EXPECT_TRUE(itemEnabled(ID_EXECUTE_AND_RECORD));
    EXPECT_FALSE(itemEnabled(ID_SEND_KEYSTROKES));
    EXPECT_EQ(std::string(g_options.macroPath), "NoName.qvm");
    EXPECT_EQ(title(), "Quorvex - NoName.qvm");
    EXPECT_EQ(log(), Lines{"New macro"});
}

TEST_F(FileCommands, DeleteEmptiesTheMacroAndKeepsItsOptions) {
    const std::string path =
        m_dir.write("keys.qvm", macroAtThisSize("keys.qvm", kTwoKeys, kDefaultMacroFlags | OPT_LOOP));
    open(path);
    std::strcpy(g_options.keystrokes, "abc");
    std::filesystem::remove(m_dir.file("Quorvex.log"));
    m_answers.clear();
    m_answers.answerMessageBox(IDNO);
    command(ID_DELETE_MACRO);
    EXPECT_EQ(events(), kTwoKeysText);
    m_answers.answerMessageBox(IDYES);
    command(ID_DELETE_MACRO);
    EXPECT_EQ(m_answers.messageTexts(), Lines(2, "Do you want to delete the recorded macro?"));
    EXPECT_EQ(events(), "");
    EXPECT_EQ(std::string(g_options.keystrokes), "");
    EXPECT_EQ(g_options.flags & OPT_LOOP, OPT_LOOP);
    EXPECT_EQ(title(), "Quorvex - " + path);
    EXPECT_FALSE(macroReady());
    EXPECT_FALSE(itemEnabled(ID_SEND_KEYSTROKES));
    EXPECT_EQ(log(), Lines{"Deleting macro"});
}

TEST_F(FileCommands, EditCycleExportsRunsTheEditorAndImportsOnOk) {
    command(ID_EDIT_MACRO);
    EXPECT_EQ(m_answers.messageTexts(), Lines{"Error:\nSaving file"});
    EXPECT_EQ(log(), (Lines{"EDIT Error Saving file", "tempout.tmp"}));
    EXPECT_TRUE(m_answers.dialogsShown().empty());

    open(m_dir.write("keys.qvm", macroAtThisSize("keys.qvm", kTwoKeys)));
    command(ID_EDIT_MACRO); // cancelled
    EXPECT_EQ(m_answers.dialogsShown(), std::vector<UINT>{IDD_EDITOR});
    EXPECT_EQ(events(), kTwoKeysText);
    EXPECT_EQ(TempDir::read(m_dir.file("tempout.tmp")),
              "# Quorvex macro event list\r\n# Message, Time, ParamL, ParamH\r\n" + kTwoKeysText);

    editDeletingLine(3);
    EXPECT_EQ(events(), "256\t5000\t7745\t0\r\n257\t5080\t7745\t0\r\n256\t5300\t12354\t0\r\n");
    EXPECT_EQ(title(), "Quorvex - " + m_dir.file("keys.qvm"));
    EXPECT_TRUE(macroReady());
}

TEST_F(FileCommands, RecordSaveOpenEditOkSaveKeepsEveryByte) {
    std::vector<EVENTMSG> input;
    for (uint16_t i = 0; i < 200; ++i) {
        input.push_back({uint16_t(i % 2 ? 0x202 : 0x201), uint16_t(40000 + i), uint16_t(65535 - i), 9000u + i * 7u});
    }
    input.push_back({kKeyDown, 0xffff, 0x8001, 0xfffffff0u});
    record(input);
    m_answers.answerFileDialog(m_dir.file("trip.qvm"));
    command(ID_FILE_SAVE_AS);
    const std::string first = TempDir::read(m_dir.file("trip.qvm"));
    ASSERT_EQ(first.size(), kMacroHeaderSize + input.size() * 10);

    open(m_dir.file("trip.qvm"));
    m_answers.answerDialog([](CDialog& dialog) { dialog.SendMessage(WM_COMMAND, IDOK); });
    command(ID_EDIT_MACRO);
    command(ID_FILE_SAVE);
    EXPECT_EQ(TempDir::read(m_dir.file("trip.qvm")), first);

    // A text list written by Save As opens as the same list.
    const std::string list = events();
    m_answers.answerFileDialog(m_dir.file("trip.txt"));
    command(ID_FILE_SAVE_AS);
    open(m_dir.file("trip.txt"));
    EXPECT_EQ(events(), list);
}

TEST_F(FileCommands, AWholeMacroOfAHundredThousandEventsGoesThroughTheEditor) {
    std::vector<EVENTMSG> input;
    for (uint32_t i = 0; i < 100000; ++i) {
        input.push_back({uint16_t(0x200 + i % 3), uint16_t(i), uint16_t(65535 - i), 1000000u + i * 9u});
    }
    const std::string path = m_dir.write("long.qvm", macroAtThisSize("long.qvm", input));
    const std::string before = TempDir::read(path);
    open(path);
    // The last event is modified in place: its paramH becomes 7.
    m_answers.answerDialog([&](CDialog& dialog) {
        auto& editor = static_cast<CEditorDlg&>(dialog);
        EXPECT_EQ(editor.m_listEvents.GetCount(), 100000);
        editor.m_listEvents.SetCurSel(99999);
        m_answers.answerDialog([](CDialog& event) {
            event.SetDlgItemText(IDC_EVENT_PARAMH, "7");
            event.SendMessage(WM_COMMAND, IDOK);
        });
        editor.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_MODIFY, BN_CLICKED));
        editor.SendMessage(WM_COMMAND, IDOK);
    });
    command(ID_EDIT_MACRO);
    command(ID_FILE_SAVE);
    std::string expected = before;
    expected[expected.size() - 6] = 7;
    expected[expected.size() - 5] = 0;
    const std::string after = TempDir::read(path);
    ASSERT_EQ(after.size(), expected.size());
    EXPECT_TRUE(after.substr(kMacroHeaderSize) == expected.substr(kMacroHeaderSize)) << "every other event as it was";
    EXPECT_EQ(std::string(after.c_str() + offsetof(MacroOptions, macroPath)), path) << "saved as the file opened";
}

TEST_F(FileCommands, LeavingWithUnsavedEventsAsksOnce) {
    close();
    ASSERT_EQ(m_window, nullptr) << "nothing recorded: no question";
    EXPECT_TRUE(m_answers.messageTexts().empty());

    m_window = new CMainDlg("");
    record(kTwoKeys);
    m_answers.answerMessageBox(IDCANCEL);
    close();
    ASSERT_NE(m_window, nullptr) << "Cancel stays";
    EXPECT_EQ(m_answers.messageTexts(), Lines{"Save the recorded macro?"});
    EXPECT_EQ(m_answers.messageBoxes()[0].type & MB_TYPEMASK, MB_YESNOCANCEL);

    // Yes on a macro never saved asks for a name; cancelling that stays too.
    m_answers.answerMessageBox(IDYES);
    close();
    ASSERT_NE(m_window, nullptr);
    ASSERT_EQ(m_answers.fileDialogs().size(), 1u);
    m_answers.answerMessageBox(IDYES);
    m_answers.answerFileDialog(m_dir.file("kept.qvm"));
    close();
    EXPECT_EQ(m_window, nullptr);
    EXPECT_EQ(TempDir::read(m_dir.file("kept.qvm")).size(), kMacroHeaderSize + 40);

    // Once saved, Yes saves under the macro's name; after a save nothing is asked.
    m_window = new CMainDlg("");
    m_answers.clear();
    open(m_dir.file("kept.qvm"));
    editDeletingLine(0);
    m_answers.clear();
    m_answers.answerMessageBox(IDYES);
    close();
    EXPECT_EQ(m_window, nullptr);
    EXPECT_TRUE(m_answers.fileDialogs().empty());
    EXPECT_EQ(TempDir::read(m_dir.file("kept.qvm")).size(), kMacroHeaderSize + 30);

    m_window = new CMainDlg("");
    record(kTwoKeys);
    m_answers.clear();
    m_answers.answerMessageBox(IDNO);
    close();
    EXPECT_EQ(m_window, nullptr);
    EXPECT_EQ(m_answers.messageTexts(), Lines{"Save the recorded macro?"});
}

TEST_F(FileCommands, LeavingDuringARecordingEndsItBeforeAsking) {
    command(ID_RECORD);
    m_backend.feed({kKeyDown, 0x1e41, 0, 7000});
    m_answers.answerMessageBox(IDCANCEL);
    close();
    ASSERT_NE(m_window, nullptr);
    EXPECT_FALSE(qv::journal::recordHookInstalled());
    EXPECT_EQ(log(), (Lines{"Record begin", "Record end"}));
    EXPECT_TRUE(macroReady());
    EXPECT_EQ(events(), "256\t7000\t7745\t0\r\n");
}

TEST_F(FileCommands, ACompiledProgramLeavesWithoutAsking) {
    close();
    const CompiledMarkerSlot ordinary = g_compiledMarkerSlot;
    std::memcpy(g_compiledMarkerSlot.bytes + 1, "654321------------", 18);
    m_window = new CMainDlg("");
    g_compiledMarkerSlot = ordinary;
    m_answers.clear(); // its own macro is not in this test program
    record(kTwoKeys);
    close();
    EXPECT_EQ(m_window, nullptr);
    EXPECT_TRUE(m_answers.messageTexts().empty());
}

TEST_F(FileCommands, AQuitOnStopPlaybackLeavesWithoutAsking) {
    const std::string path =
        m_dir.write("quits.qvm", macroAtThisSize("quits.qvm", kTwoKeys, kDefaultMacroFlags | OPT_QUIT_ON_STOP));
    record(kTwoKeys);
    open(path);
    m_answers.answerDialog([](CDialog& dialog) { dialog.SendMessage(WM_COMMAND, IDOK); }); // edited
    command(ID_EDIT_MACRO);
    m_answers.clear();
    command(ID_PLAY);
    for (int round = 0; round < 100 && IsWindow(m_window->m_hWnd); ++round) {
        QApplication::processEvents();
    }
    EXPECT_FALSE(IsWindow(m_window->m_hWnd));
    EXPECT_TRUE(m_answers.messageTexts().empty());
    forget();
}

using NewMacroDialog = qvtest::DialogFixture;

TEST_F(NewMacroDialog, OffersTheTwoTypesWithNormalRecordingFirst) {
    struct Case {
        int line;   // chosen line, -1 to keep the selection
        int button; // IDOK or IDCANCEL
        const char* type;
    } cases[] = {{-1, IDOK, kNormalRecording}, {1, IDOK, kKeystrokesScript}, {1, IDCANCEL, kNormalRecording}};
    for (const Case& c : cases) {
        CNewMacroDlg dialog;
        m_answers.answerDialog([&](CDialog& shown) {
            auto& newMacro = static_cast<CNewMacroDlg&>(shown);
            EXPECT_EQ(newMacro.m_listType.GetCount(), 2);
            EXPECT_EQ(newMacro.m_listType.GetCurSel(), 0);
            std::string second;
            newMacro.m_listType.GetText(1, second);
            EXPECT_EQ(second, kKeystrokesScript);
            if (c.line >= 0) {
                newMacro.m_listType.SetCurSel(c.line);
            }
            shown.SendMessage(WM_COMMAND, UINT(c.button));
        });
        EXPECT_EQ(dialog.DoModal(), c.button);
        EXPECT_EQ(dialog.m_strType, c.type);
    }
    EXPECT_EQ(m_answers.dialogsShown(), std::vector<UINT>(3, IDD_NEW_MACRO));
}

} // namespace
