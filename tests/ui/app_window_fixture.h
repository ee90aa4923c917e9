#pragma once
// The program's main window offscreen for one test: a fresh folder and settings, a clean engine on the
// in-memory journal (playback runs by itself), the scripted answerer, and the window closed at the end.
#include "app/main_dlg.h"
#include "app/settings.h"
#include "resources/app_strings.h"

#include "support/clean_engine.h"
#include "support/dialog_fixture.h"
#include "support/temp_dir.h"

#include <qvplatform/afxwin.h>
#include <qvplatform/journal.h>
#include <qvplatform/keyboard.h>

#include <QAbstractButton>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace qvtest {

// The keys the display says are held, answered by a test for as long as the object lives.
class ScopedHeldKeys {
public:
    explicit ScopedHeldKeys(qv::keyboard::HeldKeysSource source) { qv::keyboard::setHeldKeysSource(std::move(source)); }
    ~ScopedHeldKeys() { qv::keyboard::setHeldKeysSource(nullptr); }
    ScopedHeldKeys(const ScopedHeldKeys&) = delete;
    ScopedHeldKeys& operator=(const ScopedHeldKeys&) = delete;
};

class AppWindow : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        setenv("XDG_CONFIG_HOME", m_dir.file("config").c_str(), 1);
        RegisterAppStrings();
        backend().setAutoRun(true);
    }
    void TearDown() override {
        if (m_window) {
            close();
        }
        DialogFixture::TearDown();
    }

    qv::journal::MemoryBackend& backend() { return m_engine.backend(); }

    // The settings file the window reads at start-up.
    void writeSettings(const std::string& text) {
        std::filesystem::create_directories(m_dir.file("config/quorvex"));
        m_dir.write("config/quorvex/" + SettingsFileName(), text);
    }
    // Starts the window; the questions of the start-up (the tip of the day) are forgotten.
    CMainDlg& start(const std::string& commandLine = "") {
        m_window = new CMainDlg(commandLine);
        m_answers.clear();
        return *m_window;
    }
    void close() {
        if (IsWindow(m_window->m_hWnd)) {
            ::SendMessage(m_window->m_hWnd, WM_CLOSE, 0, 0);
        }
        delete m_window;
        m_window = nullptr;
    }
    // Runs the program's events until the playback has played out.
    void waitForPlaybackEnd() {
        for (int turn = 0; turn < 10000 && qv::journal::playbackHookInstalled(); ++turn) {
            WaitAndDispatchMessages();
        }
    }
    void command(UINT id) { ::SendMessage(m_window->m_hWnd, WM_COMMAND, id, 0); }
    bool itemEnabled(UINT id) {
        return !(m_window->GetMenu()->GetMenuState(id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
    }
    std::vector<std::string> log() const {
        std::vector<std::string> lines;
        std::istringstream in(TempDir::read(m_dir.file("Quorvex.log")));
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }
    // The log lines after the start-up lines.
    std::vector<std::string> logAfterStart() const {
        std::vector<std::string> lines = log();
        const auto loaded = std::find(lines.begin(), lines.end(), "Loaded Profile");
        return loaded == lines.end() ? lines : std::vector<std::string>(loaded + 1, lines.end());
    }
    static void press(CWnd& dialog, int id) { static_cast<QAbstractButton*>(dialog.GetDlgItem(id)->widget())->click(); }

    CleanEngine m_engine;
    CMainDlg* m_window = nullptr;
};

} // namespace qvtest
