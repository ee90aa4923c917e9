#pragma once
// What a test of windows and dialogs stands on: the Qt application (offscreen), the in-memory
// journal, windows of other programs and keymap, the scripted answerer and a fresh working directory. After each test
// it checks that no top-level window was left behind and that every scripted answer was asked for.
//
//   class EditorTest : public qvtest::DialogFixture {};
//   TEST_F(EditorTest, ...) { m_answers.answerMessageBox(IDOK); ... }
#include "support/temp_dir.h"

#include <qvplatform/answerer.h>
#include <qvplatform/journal_memory.h>
#include <qvplatform/keymap_memory.h>
#include <qvplatform/windows_memory.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

class QApplication;
class QWidget;

namespace qvtest {

// The test program's one application object, made on first use and never destroyed (Qt tears its
// own globals down first at exit).
QApplication& application();

// Top-level widgets that still exist once deferred deletions have run.
std::set<QWidget*> topLevelWindows();

class DialogFixture : public ::testing::Test {
protected:
    DialogFixture();
    ~DialogFixture() override;
    void SetUp() override;
    void TearDown() override;

    TempDir m_dir; // the working directory while the test runs
    qv::journal::MemoryBackend m_journal;
    qv::windows::MemoryWindows m_windows;
    qv::keyboard::MemoryKeymap m_keymap;
    qv::ui::ScriptedAnswerer m_answers;

private:
    std::filesystem::path m_previousDirectory;
    std::set<QWidget*> m_windowsBefore;
};

} // namespace qvtest
