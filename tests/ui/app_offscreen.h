#pragma once
// The program's windows offscreen: a Qt application, a fresh current folder and settings folder, the
// program's strings, scripted answers to every message box and modal dialog, and a clean engine on an
// in-memory journal that plays by itself.
#include "resources/app_strings.h"
#include "support/clean_engine.h"
#include "support/temp_dir.h"

#include <qvplatform/afxwin.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>

#include <cstdlib>
#include <filesystem>

namespace qvtest {

inline void press(CWnd& window, int id) {
    static_cast<QAbstractButton*>(window.GetDlgItem(id)->widget())->click();
}

class OffscreenAppTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "app_offscreen_test";
        static char* argv[] = {name, nullptr};
        if (!qApp) {
            new QApplication(argc, argv);
        }
    }
    void SetUp() override {
        m_previousDirectory = std::filesystem::current_path();
        std::filesystem::current_path(m_dir.path());
        setenv("XDG_CONFIG_HOME", m_dir.file("config").c_str(), 1);
        RegisterAppStrings();
        m_engine.backend().setAutoRun(true);
    }
    void TearDown() override { std::filesystem::current_path(m_previousDirectory); }

    qv::journal::MemoryBackend& backend() { return m_engine.backend(); }

    TempDir m_dir;
    std::filesystem::path m_previousDirectory;
    CleanEngine m_engine;
    qv::ui::ScriptedAnswerer m_answers;
};

} // namespace qvtest
