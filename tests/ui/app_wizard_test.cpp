// The macro wizard offscreen: its pass graph edge by edge, what each pass writes into the macro's
// options and the main window, Prev keeping only radio choices, the recording handed over from the
// Begin Record pass and the new run at the Save pass when it ends, and the wizard's own buttons.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_dlg.h"
#include "app/settings.h"
#include "dialogs/dialog_ids.h"
#include "dialogs/wizard_ids.h"
#include "ui/app_pictures.h"
#include "ui/app_window_fixture.h"

#include <macro_fields.h>
#include <qvhooks.h>
#include <qvplatform/gdi.h>
#include <qvplatform/journal.h>

#include <QAbstractButton>
#include <QImage>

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
    static_cast<QAbstractButton*>(dialog.GetDlgItem(id)->widget())->click();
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

class Wizard : public qvtest::AppWindow {
protected:
    void SetUp() override {
        AppWindow::SetUp();
        writeSettings("[QuorvexSet]\nShowTip=0\n");
        start();
    }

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

// Does edit on the pass, then presses Next.
Action then(Action edit, Action act = next) {
    return [edit, act](CDialog& d) {
        edit(d);
        act(d);
    };
}
Action typing(int id, std::string text) {
    return [id, text](CDialog& d) { d.SetDlgItemText(id, text.c_str()); };
}
Action setting(int box, int state) {
    return [box, state](CDialog& d) { static_cast<CButton*>(d.GetDlgItem(box))->SetCheck(state); };
}

TEST_F(Wizard, EachPassLeftWithNextWritesItsChoicesAtOnceAndNoOtherBit) {
    struct Row {
        const char* name;
        uint16_t flagsBefore;
        Steps steps; // the run, ended on the pass after the one written
        uint16_t flagsAfter;
        std::function<void(CMainDlg&)> check;
    };
    using W = std::vector<Step>;
    const auto nothing = [](CMainDlg&) {};
    const std::string longText(600, 'm');
    const std::vector<Row> rows = {
        {"1 Next stores the check box",
         0x1234,
         {{IDD_WIZARD_WELCOME, then(setting(IDC_WIZARD_SHOW_ON_STARTUP, 1))}, {IDD_WIZARD_MESSAGE, end}},
         0x1234,
         [](CMainDlg& w) { EXPECT_EQ(w.Settings().m_bShowWizard, 1); }},
        {"1 Cancel keeps the setting",
         0x1234,
         {{IDD_WIZARD_WELCOME, then(setting(IDC_WIZARD_SHOW_ON_STARTUP, 1), end)}},
         0x1234,
         [](CMainDlg& w) { EXPECT_EQ(w.Settings().m_bShowWizard, 0); }},
        {"2 Yes with a message", 0x0000,
         through(IDD_WIZARD_MESSAGE) + W{{IDD_WIZARD_MESSAGE, then([](CDialog& d) {
                                              click(d, IDC_WIZARD_YES);
                                              d.SetDlgItemText(IDC_WIZARD_MESSAGE_TEXT, "Close every window first.");
                                          })},
                                         {IDD_WIZARD_EXECUTE, end}},
         OPT_SHOW_DESCRIPTION,
         [](CMainDlg&) { EXPECT_EQ(FieldText(g_options.description), "Close every window first."); }},
        {"2 No keeps the untouched text as the description", 0xFFFF,
         through(IDD_WIZARD_EXECUTE) + W{{IDD_WIZARD_EXECUTE, end}}, uint16_t(0xFFFF & ~OPT_SHOW_DESCRIPTION),
         [](CMainDlg&) { EXPECT_EQ(FieldText(g_options.description), "Type the text here!"); }},
        {"2 a long message is cut to 511 characters", 0x0000,
         through(IDD_WIZARD_MESSAGE) +
             W{{IDD_WIZARD_MESSAGE, then(typing(IDC_WIZARD_MESSAGE_TEXT, longText))}, {IDD_WIZARD_EXECUTE, end}},
         0x0000, [&](CMainDlg&) { EXPECT_EQ(FieldText(g_options.description), longText.substr(0, 511)); }},
        {"3 Yes, a program, minimized", 0x0000,
         through(IDD_WIZARD_EXECUTE) + W{{IDD_WIZARD_EXECUTE, then([](CDialog& d) {
                                              click(d, IDC_WIZARD_YES);
                                              d.SetDlgItemText(IDC_WIZARD_FILE, "xterm -T Target");
                                              d.SetDlgItemText(IDC_WIZARD_SHOW_MODE, "minimized");
                                          })},
                                         {IDD_WIZARD_WAIT, end}},
         OPT_SHELL_EXECUTE,
         [](CMainDlg& w) {
             EXPECT_EQ(FieldText(g_options.executeFirst), "xterm -T Target");
             EXPECT_EQ(g_options.showMode, 2);
             EXPECT_EQ(w.GetDlgItemText(IDC_EXECUTE_FIRST_TEXT), "xterm -T Target");
             EXPECT_EQ(w.IsDlgButtonChecked(IDC_EXECUTE_FIRST_CHECK), 1u);
         }},
        {"3 No with an empty file still sets shell execute", 0x0000,
         through(IDD_WIZARD_WAIT) + W{{IDD_WIZARD_WAIT, end}}, OPT_SHELL_EXECUTE,
         [](CMainDlg& w) {
             EXPECT_EQ(FieldText(g_options.executeFirst), "");
             EXPECT_EQ(g_options.showMode, 3);
             EXPECT_EQ(w.IsDlgButtonChecked(IDC_EXECUTE_FIRST_CHECK), 0u);
             EXPECT_EQ(w.GetDlgItemText(IDC_EXECUTE_FIRST_TEXT), "");
         }},
        {"3 a show mode typed in other letters is normal", 0x0000,
         through(IDD_WIZARD_EXECUTE) +
             W{{IDD_WIZARD_EXECUTE, then(typing(IDC_WIZARD_SHOW_MODE, "Maximized"))}, {IDD_WIZARD_WAIT, end}},
         OPT_SHELL_EXECUTE, [](CMainDlg&) { EXPECT_EQ(g_options.showMode, 1); }},
        {"3 a long file is cut to 511 characters, the window shows it whole", 0x0000,
         through(IDD_WIZARD_EXECUTE) +
             W{{IDD_WIZARD_EXECUTE, then(typing(IDC_WIZARD_FILE, longText))}, {IDD_WIZARD_WAIT, end}},
         OPT_SHELL_EXECUTE,
         [&](CMainDlg& w) {
             EXPECT_EQ(FieldText(g_options.executeFirst), longText.substr(0, 511));
             EXPECT_EQ(w.GetDlgItemText(IDC_EXECUTE_FIRST_TEXT), longText);
         }},
        {"4 the caption is kept with No too, cut to 255 characters", 0x0000,
         through(IDD_WIZARD_WAIT) +
             W{{IDD_WIZARD_WAIT, then(typing(IDC_WIZARD_CAPTION, longText))}, {IDD_WIZARD_EVENTS, end}},
         OPT_SHELL_EXECUTE,
         [&](CMainDlg&) { EXPECT_EQ(FieldText(g_options.waitWindowCaption), longText.substr(0, 255)); }},
        {"5 the defaults: both kinds, relative to the desktop", OPT_RELATIVE_TO_APP,
         through(IDD_WIZARD_SPEED) + W{{IDD_WIZARD_SPEED, end}},
         OPT_SHELL_EXECUTE | OPT_RECORD_KEYBOARD | OPT_RECORD_MOUSE, nothing},
        {"5 mouse only, relative to the application", 0xFFFF,
         through(IDD_WIZARD_EVENTS) + W{{IDD_WIZARD_EVENTS, then([](CDialog& d) {
                                             setting(IDC_WIZARD_KEYBOARD, 0)(d);
                                             click(d, IDC_WIZARD_RELATIVE_TO_APP);
                                         })},
                                        {IDD_WIZARD_SPEED, end}},
         uint16_t(0xFFFF & ~OPT_SHOW_DESCRIPTION & ~OPT_RECORD_KEYBOARD), nothing},
        {"6 fast and looping", 0x0000,
         through(IDD_WIZARD_SPEED) + W{{IDD_WIZARD_SPEED, then([](CDialog& d) {
                                            click(d, IDC_WIZARD_FAST);
                                            click(d, IDC_WIZARD_YES);
                                        })},
                                       {IDD_WIZARD_RECORD, end}},
         OPT_SHELL_EXECUTE | OPT_RECORD_KEYBOARD | OPT_RECORD_MOUSE | OPT_PLAY_FAST | OPT_LOOP, nothing},
        {"6 the defaults: recorded speed, no loop", 0xFFFF, through(IDD_WIZARD_RECORD) + W{{IDD_WIZARD_RECORD, end}},
         uint16_t(0xFFFF & ~OPT_SHOW_DESCRIPTION & ~OPT_RELATIVE_TO_APP & ~OPT_PLAY_FAST & ~OPT_LOOP), nothing},
        {"7a the script, the macro's kind unchanged", 0x0000,
         through(IDD_WIZARD_KEYSTROKES, true) +
             W{{IDD_WIZARD_KEYSTROKES, then(typing(IDC_WIZARD_KEYSTROKES, "%F{DOWN 2}~"))}, {IDD_WIZARD_SAVE, end}},
         OPT_SHELL_EXECUTE | OPT_RECORD_KEYBOARD,
         [this](CMainDlg&) {
             EXPECT_EQ(FieldText(g_options.keystrokes), "%F{DOWN 2}~");
             EXPECT_EQ(g_options.keystrokesOnly, 0);
             EXPECT_TRUE(itemEnabled(ID_SEND_KEYSTROKES)) << "the script can be sent";
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        close();
        writeSettings("[QuorvexSet]\nShowTip=0\n");
        start();
        g_options.flags = row.flagsBefore;
        EXPECT_EQ(run(row.steps), passesOf(row.steps));
        EXPECT_EQ(g_options.flags, row.flagsAfter);
        row.check(*m_window);
        m_answers.clear();
    }
}

TEST_F(Wizard, TheEngineTakesTheChosenEventsAtOnce) {
    run(through(IDD_WIZARD_KEYSTROKES, true) + Steps{{IDD_WIZARD_KEYSTROKES, end}});
    command(ID_RECORD);
    backend().feed({0x200, 300, 200, 4900}); // a mouse move, not recorded now
    recordAKey();
    pressF12();
    command(ID_PLAY);
    waitForPlaybackEnd();
    ASSERT_EQ(backend().delivered().size(), 2u);
    EXPECT_EQ(backend().delivered()[0].event.message, kKeyDown);
}

TEST_F(Wizard, PrevKeepsTheRadioChoicesAndDropsTextAndCheckBoxes) {
    CopyText(g_options.description, "before");
    const Steps steps = through(IDD_WIZARD_MESSAGE) +
                        Steps{{IDD_WIZARD_MESSAGE,
                               [](CDialog& d) {
                                   click(d, IDC_WIZARD_YES);
                                   d.SetDlgItemText(IDC_WIZARD_MESSAGE_TEXT, "typed, then dropped");
                                   click(d, IDC_WIZARD_PREV);
                               }},
                              {IDD_WIZARD_WELCOME, next},
                              {IDD_WIZARD_MESSAGE,
                               [](CDialog& d) {
                                   EXPECT_EQ(d.IsDlgButtonChecked(IDC_WIZARD_YES), 1u);
                                   EXPECT_EQ(d.GetDlgItemText(IDC_WIZARD_MESSAGE_TEXT), "Type the text here!");
                                   EXPECT_TRUE(d.GetDlgItem(IDC_WIZARD_MESSAGE_TEXT)->IsWindowEnabled());
                                   click(d, IDC_WIZARD_PREV);
                               }},
                              {IDD_WIZARD_WELCOME, next},
                              {IDD_WIZARD_MESSAGE, next},
                              {IDD_WIZARD_EXECUTE, next},
                              {IDD_WIZARD_WAIT, next},
                              {IDD_WIZARD_EVENTS,
                               [](CDialog& d) {
                                   setting(IDC_WIZARD_KEYBOARD, 0)(d);
                                   click(d, IDC_WIZARD_RELATIVE_TO_APP);
                                   click(d, IDC_WIZARD_PREV);
                               }},
                              {IDD_WIZARD_WAIT, next},
                              {IDD_WIZARD_EVENTS,
                               [](CDialog& d) {
                                   EXPECT_EQ(d.IsDlgButtonChecked(IDC_WIZARD_KEYBOARD), 1u);
                                   EXPECT_EQ(d.IsDlgButtonChecked(IDC_WIZARD_RELATIVE_TO_APP), 1u);
                                   click(d, IDOK);
                               }},
                              {IDD_WIZARD_SPEED,
                               [](CDialog& d) {
                                   click(d, IDC_WIZARD_FAST);
                                   click(d, IDC_WIZARD_YES);
                                   click(d, IDC_WIZARD_PREV);
                               }},
                              {IDD_WIZARD_EVENTS, next},
                              {IDD_WIZARD_SPEED, [](CDialog& d) {
                                   EXPECT_EQ(d.IsDlgButtonChecked(IDC_WIZARD_FAST), 1u);
                                   EXPECT_EQ(d.IsDlgButtonChecked(IDC_WIZARD_YES), 1u);
                                   click(d, IDCANCEL);
                               }}};
    EXPECT_EQ(run(steps), passesOf(steps));
    EXPECT_EQ(FieldText(g_options.description), "Type the text here!") << "from the Next after the second Prev";
    EXPECT_TRUE(g_options.flags & OPT_SHOW_DESCRIPTION);
    EXPECT_TRUE(g_options.flags & OPT_RELATIVE_TO_APP);
    EXPECT_FALSE(g_options.flags & OPT_PLAY_FAST) << "pass 6 was never left with Next";
}

TEST_F(Wizard, ARecordingBegunOnTheRecordPassBringsANewRunAtTheSavePassWhenItEnds) {
    g_options.flags |= OPT_MIN_ON_RECORD;
    answer(through(IDD_WIZARD_RECORD) +
           Steps{{IDD_WIZARD_RECORD, then(setting(IDC_WIZARD_MINIMIZE, 0), pressing(IDC_WIZARD_BEGIN_RECORD))}});
    command(ID_OPEN_WIZARD);
    EXPECT_TRUE(qv::journal::recordHookInstalled()) << "recording, no pass shown";
    EXPECT_FALSE(g_options.flags & OPT_MIN_ON_RECORD);
    EXPECT_FALSE(m_window->GetMenu()->GetMenuState(ID_MIN_ON_RECORD, MF_BYCOMMAND) & MF_CHECKED);
    EXPECT_FALSE(m_window->IsIconic());
    EXPECT_EQ(m_answers.dialogsShown().size(), 7u);

    answer({{IDD_WIZARD_SAVE, prev},
            {IDD_WIZARD_RECORD,
             [](CDialog& d) {
                 EXPECT_EQ(d.IsDlgButtonChecked(IDC_WIZARD_MINIMIZE), 1u) << "a new run's pass";
                 click(d, IDOK);
             }},
            {IDD_WIZARD_SAVE, next},
            {IDD_WIZARD_END, next}});
    recordAKey();
    pressF12();
    EXPECT_FALSE(qv::journal::recordHookInstalled());
    EXPECT_EQ(m_answers.dialogsShown().size(), 11u);
    EXPECT_EQ(m_answers.unusedAnswers(), 0u);
    const auto lines = logAfterStart();
    EXPECT_EQ(lines, (std::vector<std::string>{"Record begin", "Record end"}));

    // The run has ended: a recording of the main window's own does not bring the wizard back.
    m_answers.clear();
    command(ID_RECORD);
    command(ID_STOP);
    EXPECT_TRUE(m_answers.dialogsShown().empty());
}

TEST_F(Wizard, StopEndsTheHandedOverRecordingAsF12Does) {
    answer(through(IDD_WIZARD_RECORD) + Steps{{IDD_WIZARD_RECORD, pressing(IDC_WIZARD_BEGIN_RECORD)}});
    command(ID_OPEN_WIZARD);
    EXPECT_TRUE(g_options.flags & OPT_MIN_ON_RECORD) << "Minimize recorder is on by default";
    EXPECT_TRUE(m_window->IsIconic()) << "the recorder is out of the way";
    EXPECT_TRUE(m_window->GetMenu()->GetMenuState(ID_MIN_ON_RECORD, MF_BYCOMMAND) & MF_CHECKED);
    answer({{IDD_WIZARD_SAVE, end}});
    command(ID_STOP);
    EXPECT_EQ(m_answers.dialogsShown().back(), UINT(IDD_WIZARD_SAVE));
    EXPECT_FALSE(m_window->IsIconic()) << "restored when the recording ended";
    EXPECT_EQ(m_answers.unusedAnswers(), 0u);
}

TEST_F(Wizard, ARecordingThatCannotStartResumesAtOnceAndTheRunThenEnds) {
    backend().failNextRecordingStart("No display to record from");
    answer(through(IDD_WIZARD_RECORD) +
           Steps{{IDD_WIZARD_RECORD, pressing(IDC_WIZARD_BEGIN_RECORD)}, {IDD_WIZARD_SAVE, end}});
    command(ID_OPEN_WIZARD);
    EXPECT_EQ(m_answers.unusedAnswers(), 0u);
    m_answers.clear();
    command(ID_RECORD);
    command(ID_STOP);
    EXPECT_TRUE(m_answers.dialogsShown().empty()) << "no run waits for this recording";
}

TEST_F(Wizard, AfterARunEndedOnTheLastPassRecordingDoesNotResumeAndTheNextRunStartsAtTheWelcome) {
    for (const Action& last : {next, pressing(IDC_WIZARD_TEST)}) {
        m_answers.clear();
        run(through(IDD_WIZARD_END) + Steps{{IDD_WIZARD_END, last}});
        waitForPlaybackEnd();
        m_answers.clear();
        command(ID_RECORD);
        recordAKey();
        pressF12();
        EXPECT_TRUE(m_answers.dialogsShown().empty());
        EXPECT_EQ(run({{IDD_WIZARD_WELCOME, end}}), std::vector<UINT>{IDD_WIZARD_WELCOME});
    }
    const auto lines = log();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Play begin"), 1) << "Test plays the macro";
}

TEST_F(Wizard, StartsAtStartUpWhenShowWizardIsSetAndItsCheckBoxGoesBackToTheSetting) {
    close();
    writeSettings("[QuorvexSet]\nShowTip=0\nShowWizard=1\n");
    answer({{IDD_WIZARD_WELCOME,
             [](CDialog& d) {
                 EXPECT_EQ(d.IsDlgButtonChecked(IDC_WIZARD_SHOW_ON_STARTUP), 1u);
                 setting(IDC_WIZARD_SHOW_ON_STARTUP, 0)(d);
                 click(d, IDOK);
             }},
            {IDD_WIZARD_MESSAGE, end}});
    m_window = new CMainDlg("");
    EXPECT_EQ(m_answers.dialogsShown(), (std::vector<UINT>{IDD_WIZARD_WELCOME, IDD_WIZARD_MESSAGE}));
    close();
    EXPECT_NE(qvtest::TempDir::read(m_dir.file("config/quorvex/" + SettingsFileName())).find("ShowWizard=0"),
              std::string::npos);
}

TEST_F(Wizard, ThePassesShowTheirTextsAndDefaultsWhereTheTemplatePutsThem) {
    struct Row {
        UINT pass;
        const char* caption;
        std::vector<int> checked;
    };
    const std::vector<Row> rows = {
        {IDD_WIZARD_WELCOME, "Calvento Wizard - Pass 1", {}},
        {IDD_WIZARD_MESSAGE, "Calvento Wizard - Pass 2", {IDC_WIZARD_NO}},
        {IDD_WIZARD_EXECUTE, "Calvento Wizard - Pass 3", {IDC_WIZARD_NO}},
        {IDD_WIZARD_WAIT, "Calvento Wizard - Pass 4", {IDC_WIZARD_NO}},
        {IDD_WIZARD_EVENTS,
         "Calvento Wizard - Pass 5",
         {IDC_WIZARD_KEYBOARD, IDC_WIZARD_MOUSE, IDC_WIZARD_RELATIVE_TO_DESKTOP}},
        {IDD_WIZARD_SPEED, "Calvento Wizard - Pass 6", {IDC_WIZARD_RECORDED_SPEED, IDC_WIZARD_NO}},
        {IDD_WIZARD_RECORD, "Calvento Wizard - Pass 'Begin Record'", {IDC_WIZARD_MINIMIZE}},
        {IDD_WIZARD_SAVE, "Calvento Wizard - Pass 'Save'", {}},
        {IDD_WIZARD_END, "Calvento Wizard - Pass 'End'", {}},
    };
    const int boxes[] = {IDC_WIZARD_SHOW_ON_STARTUP,
                         IDC_WIZARD_YES,
                         IDC_WIZARD_NO,
                         IDC_WIZARD_KEYBOARD,
                         IDC_WIZARD_MOUSE,
                         IDC_WIZARD_RELATIVE_TO_APP,
                         IDC_WIZARD_RELATIVE_TO_DESKTOP,
                         IDC_WIZARD_FAST,
                         IDC_WIZARD_RECORDED_SPEED,
                         IDC_WIZARD_MINIMIZE};
    Steps steps;
    for (const Row& row : rows) {
        steps.push_back({row.pass, [this, row, &boxes](CDialog& d) {
                             SCOPED_TRACE(row.caption);
                             EXPECT_EQ(d.GetWindowText(), row.caption);
                             for (int box : boxes) {
                                 if (CWnd* control = d.GetDlgItem(box); control && box != IDC_WIZARD_SHOW_MODE) {
                                     const bool wanted =
                                         std::find(row.checked.begin(), row.checked.end(), box) != row.checked.end();
                                     EXPECT_EQ(d.IsDlgButtonChecked(box), wanted ? 1u : 0u) << box;
                                 }
                             }
                             // Not centred: at the template's (0, 0) over the main window's client area.
                             POINT origin{0, 0};
                             m_window->ClientToScreen(&origin);
                             EXPECT_EQ(d.frameWidget()->pos(), QPoint(origin.x, origin.y));
                             EXPECT_EQ(d.GetDlgItem(IDC_WIZARD_PREV) != nullptr, row.pass != IDD_WIZARD_WELCOME);
                             click(d, IDOK);
                         }});
    }
    run(steps);
    EXPECT_EQ(m_answers.unusedAnswers(), 0u);
}

TEST_F(Wizard, YesEnablesTheControlsOfItsQuestionAndNoDisablesThem) {
    struct Row {
        UINT pass;
        std::vector<int> controls;
    };
    const std::vector<Row> rows = {{IDD_WIZARD_MESSAGE, {IDC_WIZARD_MESSAGE_TEXT}},
                                   {IDD_WIZARD_EXECUTE, {IDC_WIZARD_FILE, IDC_WIZARD_BROWSE, IDC_WIZARD_SHOW_MODE}},
                                   {IDD_WIZARD_WAIT, {IDC_WIZARD_CAPTION, IDC_WIZARD_SELECT}}};
    Steps steps = {{IDD_WIZARD_WELCOME, next}};
    for (const Row& row : rows) {
        steps.push_back({row.pass, [row](CDialog& d) {
                             const auto enabled = [&](bool wanted) {
                                 for (int id : row.controls) {
                                     EXPECT_EQ(bool(d.GetDlgItem(id)->IsWindowEnabled()), wanted)
                                         << row.pass << " " << id;
                                 }
                             };
                             enabled(false);
                             click(d, IDC_WIZARD_YES);
                             enabled(true);
                             click(d, IDC_WIZARD_NO);
                             enabled(false);
                             click(d, IDC_WIZARD_YES);
                             click(d, IDOK);
                         }});
    }
    // Opened again, each pass shows Yes with its controls enabled.
    steps.push_back({IDD_WIZARD_EVENTS, prev});
    steps.push_back({IDD_WIZARD_WAIT, [](CDialog& d) {
                         EXPECT_EQ(d.IsDlgButtonChecked(IDC_WIZARD_YES), 1u);
                         EXPECT_TRUE(d.GetDlgItem(IDC_WIZARD_CAPTION)->IsWindowEnabled());
                         click(d, IDCANCEL);
                     }});
    EXPECT_EQ(run(steps), passesOf(steps));
    EXPECT_TRUE(g_options.flags & OPT_SHOW_DESCRIPTION);
    EXPECT_TRUE(executeFirstChecked());
}

TEST_F(Wizard, BrowseOffersProgramsAndTheMembersWinOverTypedText) {
    m_answers.answerFileDialog(std::nullopt);
    m_answers.answerFileDialog("/usr/bin/xterm");
    const Steps steps = through(IDD_WIZARD_EXECUTE) +
                        Steps{{IDD_WIZARD_EXECUTE,
                               [](CDialog& d) {
                                   click(d, IDC_WIZARD_YES);
                                   d.SetDlgItemText(IDC_WIZARD_FILE, "typed");
                                   click(d, IDC_WIZARD_BROWSE); // cancelled
                                   EXPECT_EQ(d.GetDlgItemText(IDC_WIZARD_FILE), "typed");
                                   d.SetDlgItemText(IDC_WIZARD_SHOW_MODE, "minimized");
                                   click(d, IDC_WIZARD_BROWSE);
                                   EXPECT_EQ(d.GetDlgItemText(IDC_WIZARD_FILE), "/usr/bin/xterm");
                                   EXPECT_EQ(d.GetDlgItemText(IDC_WIZARD_SHOW_MODE), "maximized");
                                   EXPECT_EQ(d.IsDlgButtonChecked(IDC_WIZARD_YES), 1u) << "the answer stays";
                                   click(d, IDOK);
                               }},
                              {IDD_WIZARD_WAIT, end}};
    EXPECT_EQ(run(steps), passesOf(steps));
    ASSERT_EQ(m_answers.fileDialogs().size(), 2u);
    EXPECT_EQ(m_answers.fileDialogs()[1].filter, "Executables|*.exe|All|*.*||") << "programs offered";
    EXPECT_EQ(FieldText(g_options.executeFirst), "/usr/bin/xterm");
    EXPECT_EQ(g_options.showMode, 3);
}

TEST_F(Wizard, TheShowModesAreSortedAndMaximizedIsChosen) {
    const Steps steps = through(IDD_WIZARD_EXECUTE) +
                        Steps{{IDD_WIZARD_EXECUTE, [](CDialog& d) {
                                   auto* modes = static_cast<CComboBox*>(d.GetDlgItem(IDC_WIZARD_SHOW_MODE));
                                   std::vector<std::string> items(3);
                                   ASSERT_EQ(modes->GetCount(), 3);
                                   for (int i = 0; i < 3; ++i) {
                                       modes->GetLBText(i, items[std::size_t(i)]);
                                   }
                                   EXPECT_EQ(items, (std::vector<std::string>{"maximized", "minimized", "normal"}));
                                   EXPECT_EQ(modes->GetCurSel(), 0);
                                   click(d, IDCANCEL);
                               }}};
    run(steps);
}

TEST_F(Wizard, SelectTakesTheCaptionOfThePickedWindowWithTheMainWindowOutOfTheWay) {
    m_windows.add("Target", {100, 100, 400, 300});
    m_windows.setNextPick(POINT{150, 150});
    const Steps steps = through(IDD_WIZARD_WAIT) + Steps{{IDD_WIZARD_WAIT,
                                                          [this](CDialog& d) {
                                                              click(d, IDC_WIZARD_YES);
                                                              click(d, IDC_WIZARD_SELECT);
                                                              EXPECT_EQ(d.GetDlgItemText(IDC_WIZARD_CAPTION), "Target");
                                                              EXPECT_FALSE(m_window->IsIconic());
                                                              m_windows.setNextPick(std::nullopt);
                                                              click(d, IDC_WIZARD_SELECT);
                                                              EXPECT_EQ(d.GetDlgItemText(IDC_WIZARD_CAPTION), "");
                                                              m_windows.setNextPick(POINT{150, 150});
                                                              click(d, IDC_WIZARD_SELECT);
                                                              click(d, IDOK);
                                                          }},
                                                         {IDD_WIZARD_EVENTS, end}};
    EXPECT_EQ(run(steps), passesOf(steps));
    EXPECT_EQ(FieldText(g_options.waitWindowCaption), "Target");
    ASSERT_EQ(m_windows.picks().size(), 3u);
    EXPECT_EQ(m_windows.picks()[0].width, 32) << "the hand cursor";
}

TEST_F(Wizard, TheNotationHelpFillsTheScriptAndALongerScriptThanItsFieldIsRefused) {
    const std::string tooLong(1024, 'k');
    const Steps steps =
        through(IDD_WIZARD_KEYSTROKES, true) +
        Steps{{IDD_WIZARD_KEYSTROKES,
               [&](CDialog& d) {
                   d.SetDlgItemText(IDC_WIZARD_KEYSTROKES, "typed");
                   click(d, IDC_WIZARD_NOTATION_HELP);
                   EXPECT_EQ(d.GetDlgItemText(IDC_WIZARD_KEYSTROKES), "{ESC}");
                   EXPECT_FALSE(d.HasEnded()) << "the pass stays open";
                   d.SetDlgItemText(IDC_WIZARD_KEYSTROKES, tooLong.c_str());
                   click(d, IDOK);
                   EXPECT_FALSE(d.HasEnded()) << "refused, not cut";
                   d.SetDlgItemText(IDC_WIZARD_KEYSTROKES, tooLong.substr(1).c_str());
                   click(d, IDOK);
               }},
              {IDD_KEY_HELP,
               [](CDialog& help) {
                   auto* names = static_cast<CListBox*>(help.GetDlgItem(IDC_KEY_HELP_NAMES));
                   names->SetCurSel(4);
                   help.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_KEY_HELP_NAMES, LBN_DBLCLK), LPARAM(names->m_hWnd));
               }},
              {IDD_WIZARD_SAVE, end}};
    EXPECT_EQ(run(steps), passesOf(steps));
    EXPECT_EQ(m_answers.messageTexts(), std::vector<std::string>{"Please enter no more than 1023 characters."});
    EXPECT_EQ(FieldText(g_options.keystrokes), tooLong.substr(1));
}

TEST_F(Wizard, EachPassPaintsItsPictureAtTenTenInTheDisplaysColourDepth) {
    const std::vector<std::pair<UINT, std::string>> pictures = {
        {IDD_WIZARD_WELCOME, "W01"}, {IDD_WIZARD_MESSAGE, "W03"}, {IDD_WIZARD_EXECUTE, "W04"},
        {IDD_WIZARD_WAIT, "W05"},    {IDD_WIZARD_EVENTS, "W06"},  {IDD_WIZARD_SPEED, "W07"},
        {IDD_WIZARD_RECORD, "W09"},  {IDD_WIZARD_SAVE, "W10"},    {IDD_WIZARD_END, "W11"}};
    for (const int bits : {8, 24}) {
        qv::gdi::setBitsPixel(bits);
        Steps steps;
        for (const auto& [pass, stem] : pictures) {
            const std::string name = stem + (bits <= 8 ? "_16" : "_256");
            steps.push_back({pass, [name](CDialog& d) {
                                 d.UpdateWindow();
                                 const QImage picture = qvtest::pictureFile(name.c_str());
                                 HDC dc = ::GetDC(d.m_hWnd);
                                 for (const QPoint at :
                                      {QPoint(0, 0), QPoint(picture.width() / 2, picture.height() / 2),
                                       QPoint(picture.width() - 1, picture.height() - 1)}) {
                                     EXPECT_EQ(GetPixel(dc, 10 + at.x(), 10 + at.y()),
                                               qvtest::pictureColour(name.c_str(), at.x(), at.y()))
                                         << name;
                                 }
                                 ::ReleaseDC(d.m_hWnd, dc);
                                 click(d, IDOK);
                             }});
        }
        EXPECT_EQ(run(steps), passesOf(steps));
    }
    qv::gdi::setBitsPixel(0);
}

TEST_F(Wizard, ThePicturesHaveTheirSizesAndFewColours) {
    struct Row {
        const char* name;
        int width, height;
    };
    const Row rows[] = {{"W01_16", 239, 183}, {"W01_256", 238, 182}, {"W03_16", 238, 182}, {"W03_256", 238, 182},
                        {"W04_16", 238, 182}, {"W04_256", 238, 182}, {"W05_16", 238, 182}, {"W05_256", 238, 182},
                        {"W06_16", 238, 142}, {"W06_256", 238, 142}, {"W07_16", 238, 182}, {"W07_256", 238, 182},
                        {"W09_16", 238, 182}, {"W09_256", 238, 182}, {"W10_16", 238, 182}, {"W10_256", 238, 182},
                        {"W11_16", 238, 182}, {"W11_256", 238, 182}};
    for (const Row& row : rows) {
        const std::string lower = QString(row.name).toLower().toStdString();
        HBITMAP bitmap = LoadBitmap(nullptr, lower.c_str());
        ASSERT_NE(bitmap, nullptr) << row.name << " found in any case";
        BITMAP info{};
        ASSERT_TRUE(GetObject(bitmap, sizeof info, &info));
        EXPECT_EQ(info.bmWidth, row.width) << row.name;
        EXPECT_EQ(info.bmHeight, row.height) << row.name;
        DeleteObject(bitmap);
        EXPECT_LE(qvtest::pictureColourCount(row.name), QString(row.name).endsWith("_16") ? 16 : 64) << row.name;
    }
}

} // namespace
