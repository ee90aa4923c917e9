// The window a macro plays into, offscreen on the in-memory windows and journal: the target holds the
// focus before the first event, on a command-line start and on Play, with and without minimise on play;
// F12 anywhere and a close request end the wait for it.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_dlg.h"
#include "resources/app_strings.h"

#include "support/clean_engine.h"
#include "support/dialog_fixture.h"
#include "support/temp_dir.h"
#include "ui/app_macro_file.h"

#include <messages.h>
#include <qvhooks.h>
#include <qvplatform/afxwin.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace {

const std::vector<EVENTMSG> kTwoKeys = {
    {0x100, 0x1e41, 0, 5000}, {0x101, 0x1e41, 0, 5080}, {0x100, 0x3042, 0, 5300}, {0x101, 0x3042, 0, 5340}};

class TargetWindow : public qvtest::DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        setenv("XDG_CONFIG_HOME", m_dir.file("config").c_str(), 1);
        RegisterAppStrings();
    }
    void TearDown() override {
        if (m_window) {
            closeProgram();
        }
        DialogFixture::TearDown();
    }

    // Closes the main window (unless it closed itself) and deletes it as the application does.
    void closeProgram() {
        if (IsWindow(m_window->m_hWnd)) {
            ::SendMessage(m_window->m_hWnd, WM_CLOSE, 0, 0);
        }
        delete m_window;
        m_window = nullptr;
    }

    // A macro that waits for the window "Target" after starting a program that exits at once.
    std::string macro(bool minimiseOnPlay) {
        const uint16_t flags = minimiseOnPlay ? kDefaultMacroFlags : (kDefaultMacroFlags & ~OPT_MIN_ON_PLAY);
        std::string bytes = qvtest::macroFile("target.qvm", kTwoKeys, flags);
        auto* options = reinterpret_cast<MacroOptions*>(bytes.data());
        std::strcpy(options->executeFirst, "/bin/true");
        std::strcpy(options->waitWindowCaption, "Target");
        return m_dir.write("target.qvm", bytes);
    }
    std::vector<std::string> log() {
        std::vector<std::string> found;
        std::istringstream in(qvtest::TempDir::read(m_dir.file("Quorvex.log")));
        for (std::string line; std::getline(in, line);) {
            found.push_back(line);
        }
        return found;
    }
    bool logged(const std::string& line) {
        const auto lines = log();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    bool minimised() { return IsIconic(m_window->m_hWnd); }

    qvtest::CleanEngine m_engine; // the engine's own journal, in front of the fixture's
    qv::journal::MemoryBackend& m_engineJournal = m_engine.backend();
    CMainDlg* m_window = nullptr;
};

TEST_F(TargetWindow, CommandLineStartPlaysOnlyOnceTheTargetHoldsTheFocus) {
    struct Case {
        const char* name;
        bool minimiseOnPlay;
        bool appearsLater; // started by the macro's program, found by the wait
        int focusLooks;    // how long the window manager takes
        bool refused;      // it never gives the focus: the program takes it
    };
    const Case cases[] = {
        {"there, focus at once", true, false, 0, false},
        {"there, focus late", false, false, 30, false},
        {"appears, focus late", true, true, 30, false},
        {"appears, focus at once, shown", false, true, 0, false},
        {"there, window manager refuses", false, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qv::windows::MemoryWindows windows;
        windows.setFocusDelay(c.focusLooks, c.refused);
        HWND target = c.appearsLater ? nullptr : windows.add("Target");
        if (c.appearsLater) {
            QTimer::singleShot(250, [&] { target = windows.add("Target"); });
        }
        m_window = new CMainDlg(macro(c.minimiseOnPlay));
        // The playback is set up and no event has gone out yet: the target holds the focus already.
        ASSERT_TRUE(qv::journal::playbackHookInstalled()) << qvtest::TempDir::read(m_dir.file("Quorvex.log"));
        EXPECT_TRUE(m_engineJournal.delivered().empty());
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(windows.focus(), target);
        EXPECT_EQ(windows.forcedFocus().size(), c.refused ? 1u : 0u);
        EXPECT_TRUE(m_window->IsWindowVisible()) << "shown before the macro's application";
        EXPECT_EQ(minimised(), c.minimiseOnPlay);
        EXPECT_EQ(m_engineJournal.runPlayback(), 4u);
        EXPECT_TRUE(logged("Focus on window:"));
        closeProgram();
        m_engineJournal.clearDelivered();
    }
}

TEST_F(TargetWindow, PlayFromTheWindowWaitsForTheFocusTooWithAndWithoutMinimise) {
    const HWND target = m_windows.add("Target");
    m_window = new CMainDlg(macro(false));
    m_engineJournal.runPlayback();
    for (const bool minimiseOnPlay : {false, true}) {
        SCOPED_TRACE(minimiseOnPlay ? "minimise on play" : "window stays");
        if (minimiseOnPlay != bool(g_options.flags & OPT_MIN_ON_PLAY)) {
            ::SendMessage(m_window->m_hWnd, WM_COMMAND, ID_MIN_ON_PLAY, 0);
        }
        m_engineJournal.clearDelivered();
        m_windows.setFocus(nullptr); // the program's own window has it
        m_windows.setFocusDelay(20);
        const uint32_t before = m_windows.elapsed();
        ::SendMessage(m_window->m_hWnd, WM_COMMAND, ID_PLAY, 0);
        ASSERT_TRUE(qv::journal::playbackHookInstalled());
        EXPECT_TRUE(m_engineJournal.delivered().empty());
        EXPECT_EQ(m_windows.focus(), target);
        EXPECT_EQ(m_windows.elapsed() - before, 190u) << "waited while the window manager moved the focus";
        EXPECT_EQ(minimised(), minimiseOnPlay);
        EXPECT_EQ(m_engineJournal.runPlayback(), 4u);
    }
}

TEST_F(TargetWindow, F12AnywhereAndACloseRequestEndTheWaitMinimisedOrNot) {
    struct Case {
        const char* name;
        bool minimiseOnPlay;
        bool close; // else F12 on the display, while another program has the focus
    };
    const Case cases[] = {
        {"F12, minimised", true, false},
        {"F12, shown", false, false},
        {"close, minimised", true, true},
        {"close, shown", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_answers.clear();
        // The user acts once the wait is on.
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (std::string(QVHOOKSLINETEXT(0)) != "Waiting for window, F12 to stop wait") {
                return;
            }
            user.stop();
            if (c.close) {
                // The window is still being made (its constructor waits): found among the shown ones.
                for (QWidget* window : QApplication::topLevelWidgets()) {
                    if (window->isVisible()) {
                        window->close();
                    }
                }
            } else {
                m_engineJournal.pressStopKey();
            }
        });
        user.start(20);
        m_window = new CMainDlg(macro(c.minimiseOnPlay)); // the target never comes
        EXPECT_FALSE(qv::journal::playbackHookInstalled());
        EXPECT_TRUE(logged("Wait for window Aborted!"));
        const HWND window = m_window->m_hWnd;
        if (c.close) {
            EXPECT_TRUE(m_answers.messageTexts().empty()) << "no question in the way";
            for (int round = 0; round < 20 && IsWindow(window); ++round) {
                QApplication::processEvents();
            }
            EXPECT_FALSE(IsWindow(window)) << "the program closes";
            EXPECT_EQ(log().back(), "Exit Quorvex");
        } else {
            EXPECT_EQ(m_answers.messageTexts(), std::vector<std::string>{"Wait for window:\nAborted!"});
            EXPECT_EQ(std::string(QVHOOKSLINETEXT(3)), "Aborted!");
            EXPECT_FALSE(minimised()) << "restored for the user";
        }
        closeProgram();
    }
}

} // namespace
