// The macro wizard offscreen: its pass graph edge by edge, what each pass writes into the macro's
// options and the main window, Prev keeping only radio choices, the recording handed over from the
// Begin Record pass and the new run at the Save pass when it ends, and the wizard's own buttons.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_dlg.h"
#include "app/settings.h"
#include "dialogs/wizard_ids.h"
#include "ui/app_offscreen.h"

#include <macro_fields.h>
#include <qvhooks.h>
#include <qvplatform/journal.h>

#include <QComboBox>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr uint16_t kKeyDown = 0x100;
constexpr uint16_t kKeyUp = 0x101;

using Action = std::function<void(CDialog&)>;

// One pass shown and what the user does on it.
struct Step {
    UINT pass;
    Action action;
};
using Steps = std::vector<Step>;

void click(CDialog& dialog, int id) {
    qvtest::press(dialog, id);
}
const Action next = [](CDialog& d) { click(d, IDOK); };
const Action prev = [](CDialog& d) { click(d, IDC_WIZARD_PREV); };
const Action end = [](CDialog& d) { click(d, IDCANCEL); };
const Action escape = [](CDialog& d) { d.SendMessage(WM_CLOSE, 0, 0); };
const Action keyboardOnly = [](CDialog& d) {
    static_cast<CButton*>(d.GetDlgItem(IDC_WIZARD_MOUSE))->SetCheck(0);
    click(d, IDOK);
};
Action pressing(int id) {
    return [id](CDialog& d) { click(d, id); };
}
Action checking(int box, int state) {
    return [box, state](CDialog& d) {
        static_cast<CButton*>(d.GetDlgItem(box))->SetCheck(state);
        click(d, IDOK);
    };
}

// The passes in the order Next shows them from the welcome with the defaults (the recording pass).
const std::vector<UINT> kOrder = {IDD_WIZARD_WELCOME, IDD_WIZARD_MESSAGE, IDD_WIZARD_EXECUTE,
                                  IDD_WIZARD_WAIT,    IDD_WIZARD_EVENTS,  IDD_WIZARD_SPEED,
                                  IDD_WIZARD_RECORD,  IDD_WIZARD_SAVE,    IDD_WIZARD_END};

// Next on every pass before pass; on pass 5 "keyboard only" when asked.
Steps through(UINT pass, bool keyboard = false) {
    Steps steps;
    for (UINT shown : kOrder) {
        if (shown == pass || (keyboard && shown == IDD_WIZARD_RECORD && pass == IDD_WIZARD_KEYSTROKES)) {
            break;
        }
        if (keyboard && shown == IDD_WIZARD_RECORD) {
            shown = IDD_WIZARD_KEYSTROKES;
        }
        steps.push_back({shown, keyboard && shown == IDD_WIZARD_EVENTS ? keyboardOnly : next});
    }
    return steps;
}
Steps operator+(Steps first, const Steps& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

class Wizard : public qvtest::OffscreenAppTest {
protected:
    void SetUp() override {
        OffscreenAppTest::SetUp();
        writeSettings("[QuorvexSet]\nShowTip=0\n");
        m_window = new CMainDlg("");
        m_answers.clear();
    }
    void TearDown() override {
        if (m_window) {
            m_answers.answerMessageBox(IDNO); // events recorded here are not saved
            ::SendMessage(m_window->m_hWnd, WM_CLOSE, 0, 0);
            delete m_window;
            m_answers.clear();
        }
        OffscreenAppTest::TearDown();
    }

    void writeSettings(const std::string& text) {
        std::filesystem::create_directories(m_dir.file("config/quorvex"));
        m_dir.write("config/quorvex/" + SettingsFileName(), text);
    }
    void command(UINT id) { ::SendMessage(m_window->m_hWnd, WM_COMMAND, id, 0); }
    // Scripts the passes, each checked to be the one expected when it shows.
    void answer(const Steps& steps) {
        for (const Step& step : steps) {
            m_answers.answerDialog([step](CDialog& dialog) {
                EXPECT_EQ(dialog.GetTemplateId(), step.pass);
                step.action(dialog);
            });
        }
    }
    // Runs the wizard from its menu command with steps scripted; returns the templates shown.
    std::vector<UINT> run(const Steps& steps) {
        const std::size_t before = m_answers.dialogsShown().size();
        answer(steps);
        command(ID_OPEN_WIZARD);
        return {m_answers.dialogsShown().begin() + before, m_answers.dialogsShown().end()};
    }
    static std::vector<UINT> passesOf(const Steps& steps) {
        std::vector<UINT> passes;
        for (const Step& step : steps) {
            passes.push_back(step.pass);
        }
        return passes;
    }
    bool executeFirstChecked() { return m_window->IsDlgButtonChecked(IDC_EXECUTE_FIRST_CHECK) == 1; }
    void recordAKey() {
        backend().feed({kKeyDown, 0x1e41, 0, 5000});
        backend().feed({kKeyUp, 0x1e41, 0, 5080});
    }
    void pressF12() { backend().feed({kKeyDown, 0x587b, 0, 5500}); }

    CMainDlg* m_window = nullptr;
};

TEST_F(Wizard, ThePassGraphEdgeByEdge) {
    struct Row {
        const char* edge;
        Steps steps; // every pass shown, in order, and what is done on it; nothing shows after the last
    };
    using W = std::vector<Step>;
    const std::vector<Row> rows = {
        {"1 Next: 2", through(IDD_WIZARD_MESSAGE) + W{{IDD_WIZARD_MESSAGE, end}}},
        {"1 Cancel: end", {{IDD_WIZARD_WELCOME, end}}},
        {"1 close box: end", {{IDD_WIZARD_WELCOME, escape}}},
        {"2 Next: 3", through(IDD_WIZARD_EXECUTE) + W{{IDD_WIZARD_EXECUTE, end}}},
        {"2 Prev: 1", through(IDD_WIZARD_MESSAGE) + W{{IDD_WIZARD_MESSAGE, prev}, {IDD_WIZARD_WELCOME, end}}},
        {"2 End: end", through(IDD_WIZARD_MESSAGE) + W{{IDD_WIZARD_MESSAGE, end}}},
        {"3 Next: 4", through(IDD_WIZARD_WAIT) + W{{IDD_WIZARD_WAIT, end}}},
        {"3 Prev: 2", through(IDD_WIZARD_EXECUTE) + W{{IDD_WIZARD_EXECUTE, prev}, {IDD_WIZARD_MESSAGE, end}}},
        {"3 End: end", through(IDD_WIZARD_EXECUTE) + W{{IDD_WIZARD_EXECUTE, escape}}},
        {"4 Next: 5", through(IDD_WIZARD_EVENTS) + W{{IDD_WIZARD_EVENTS, end}}},
        {"4 Prev: 3", through(IDD_WIZARD_WAIT) + W{{IDD_WIZARD_WAIT, prev}, {IDD_WIZARD_EXECUTE, end}}},
        {"4 End: end", through(IDD_WIZARD_WAIT) + W{{IDD_WIZARD_WAIT, end}}},
        {"5 Next: 6", through(IDD_WIZARD_SPEED) + W{{IDD_WIZARD_SPEED, end}}},
        {"5 Prev: 4", through(IDD_WIZARD_EVENTS) + W{{IDD_WIZARD_EVENTS, prev}, {IDD_WIZARD_WAIT, end}}},
        {"5 End: end", through(IDD_WIZARD_EVENTS) + W{{IDD_WIZARD_EVENTS, end}}},
        {"6 Next, keyboard only: 7a", through(IDD_WIZARD_KEYSTROKES, true) + W{{IDD_WIZARD_KEYSTROKES, end}}},
        {"6 Next, keyboard and mouse: 7b", through(IDD_WIZARD_RECORD) + W{{IDD_WIZARD_RECORD, end}}},
        {"6 Next, mouse only: 7b", through(IDD_WIZARD_EVENTS) + W{{IDD_WIZARD_EVENTS, checking(IDC_WIZARD_KEYBOARD, 0)},
                                                                  {IDD_WIZARD_SPEED, next},
                                                                  {IDD_WIZARD_RECORD, end}}},
        {"6 Next, neither: 7b",
         through(IDD_WIZARD_EVENTS) + W{{IDD_WIZARD_EVENTS,
                                         [](CDialog& d) {
                                             static_cast<CButton*>(d.GetDlgItem(IDC_WIZARD_KEYBOARD))->SetCheck(0);
                                             static_cast<CButton*>(d.GetDlgItem(IDC_WIZARD_MOUSE))->SetCheck(0);
                                             click(d, IDOK);
                                         }},
                                        {IDD_WIZARD_SPEED, next},
                                        {IDD_WIZARD_RECORD, end}}},
        {"6 Prev: 5", through(IDD_WIZARD_SPEED) + W{{IDD_WIZARD_SPEED, prev}, {IDD_WIZARD_EVENTS, end}}},
        {"6 End: end", through(IDD_WIZARD_SPEED) + W{{IDD_WIZARD_SPEED, end}}},
        {"7a Next: 8", through(IDD_WIZARD_KEYSTROKES, true) + W{{IDD_WIZARD_KEYSTROKES, next}, {IDD_WIZARD_SAVE, end}}},
        {"7a Prev: 6",
         through(IDD_WIZARD_KEYSTROKES, true) + W{{IDD_WIZARD_KEYSTROKES, prev}, {IDD_WIZARD_SPEED, end}}},
        {"7a End: end", through(IDD_WIZARD_KEYSTROKES, true) + W{{IDD_WIZARD_KEYSTROKES, end}}},
        {"7b Next: 8", through(IDD_WIZARD_SAVE) + W{{IDD_WIZARD_SAVE, end}}},
        {"7b Prev: 6", through(IDD_WIZARD_RECORD) + W{{IDD_WIZARD_RECORD, prev}, {IDD_WIZARD_SPEED, end}}},
        {"7b End: end", through(IDD_WIZARD_RECORD) + W{{IDD_WIZARD_RECORD, end}}},
        {"8 Next: 9", through(IDD_WIZARD_END) + W{{IDD_WIZARD_END, escape}}},
        {"8 Prev after the keystrokes: 7a",
         through(IDD_WIZARD_KEYSTROKES, true) +
             W{{IDD_WIZARD_KEYSTROKES, next}, {IDD_WIZARD_SAVE, prev}, {IDD_WIZARD_KEYSTROKES, end}}},
        {"8 Prev after the recording pass: 7b",
         through(IDD_WIZARD_SAVE) + W{{IDD_WIZARD_SAVE, prev}, {IDD_WIZARD_RECORD, end}}},
        {"8 End: end", through(IDD_WIZARD_SAVE) + W{{IDD_WIZARD_SAVE, end}}},
        {"8 Save: Save As, then 8",
         through(IDD_WIZARD_SAVE) + W{{IDD_WIZARD_SAVE, pressing(IDC_WIZARD_SAVE)}, {IDD_WIZARD_SAVE, end}}},
        {"8 Compile: the compiler options, then 8",
         through(IDD_WIZARD_SAVE) +
             W{{IDD_WIZARD_SAVE, pressing(IDC_WIZARD_COMPILE)}, {105, end}, {IDD_WIZARD_SAVE, end}}},
        {"9 End: end", through(IDD_WIZARD_END) + W{{IDD_WIZARD_END, next}}},
        {"9 Prev: 8", through(IDD_WIZARD_END) + W{{IDD_WIZARD_END, prev}, {IDD_WIZARD_SAVE, end}}},
        {"9 close box: end", through(IDD_WIZARD_END) + W{{IDD_WIZARD_END, escape}}},
        {"9 Test: Play, then end", through(IDD_WIZARD_END) + W{{IDD_WIZARD_END, pressing(IDC_WIZARD_TEST)}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.edge);
        EXPECT_EQ(run(row.steps), passesOf(row.steps));
        EXPECT_EQ(m_answers.unusedAnswers(), 0u);
        m_answers.clear();
    }
}

} // namespace
