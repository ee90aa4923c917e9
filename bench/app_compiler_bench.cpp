// Compile beside a plain copy of the same player template: the medians of several runs each, for
// macros of 1,000 and 100,000 events, and their ratio. A compile is timed from the OK of its options
// dialog to the end of the command. The template is this program itself, which
// carries the marker constant and slot as the real program does.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_dlg.h"
#include "resources/app_strings.h"

#include "support/temp_dir.h"

#include <event_record.h>
#include <qvhooks.h>
#include <qvplatform/afxwin.h>
#include <qvplatform/journal_memory.h>

#include <QApplication>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 15;

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// work() runs once per run and returns when it started timing (the compile starts at the dialog's OK).
template <class Work> double medianMilliseconds(Work work) {
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        Clock::time_point start = Clock::now();
        work(start);
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return median(times);
}

void fillList(std::size_t events) {
    DELETEMSG();
    std::vector<EVENTMSG> records(events);
    for (std::size_t i = 0; i < events; ++i) {
        records[i] = {static_cast<uint16_t>(i % 2 ? 0x101 : 0x100), 0x1e41, 0, static_cast<uint32_t>(1000 + i * 7)};
    }
    qvtest::TempDir dir;
    FILE* file = std::fopen(dir.file("list.qvm").c_str(), "wb");
    MacroOptions header = g_options;
    header.startOffset = 0;
    std::fwrite(&header, sizeof header, 1, file);
    for (const EVENTMSG& record : records) {
        std::fwrite(&record.message, 2, 1, file);
        std::fwrite(&record.paramL, 2, 1, file);
        std::fwrite(&record.paramH, 2, 1, file);
        std::fwrite(&record.time, 4, 1, file);
    }
    std::fclose(file);
    CopyText(g_options.macroPath, dir.file("list.qvm"));
    LOADRECORDEDMSGS(&g_options, 1);
}

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    qvtest::TempDir dir;
    std::filesystem::current_path(dir.path());
    setenv("XDG_CONFIG_HOME", dir.file("config").c_str(), 1);
    RegisterAppStrings();
    qv::journal::MemoryBackend backend;
    qv::ui::ScriptedAnswerer answers;
    auto* window = new CMainDlg("");
    g_templatePath = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string target = dir.file("MyMacro.exe");
    std::printf("template: %s, %ju bytes\n", g_templatePath.c_str(), std::filesystem::file_size(g_templatePath));
    std::printf("%-10s %14s %14s %8s\n", "events", "compile ms", "plain copy ms", "ratio");
    for (std::size_t events : {std::size_t{1000}, std::size_t{100000}}) {
        fillList(events);
        const double copy = medianMilliseconds([&](Clock::time_point& start) {
            std::filesystem::remove(target);
            start = Clock::now();
            std::filesystem::copy_file(g_templatePath, target);
        });
        const double compile = medianMilliseconds([&](Clock::time_point& start) {
            std::filesystem::remove(target);
            answers.answerDialog([&start](CDialog& dialog) {
                start = Clock::now();
                static_cast<QPushButton*>(dialog.GetDlgItem(IDOK)->widget())->click();
            });
            answers.answerMessageBox(IDOK);
            ::SendMessage(window->m_hWnd, WM_COMMAND, ID_COMPILE, 0);
        });
        std::printf("%-10zu %14.2f %14.2f %7.2fx\n", events, compile, copy, compile / copy);
    }
    answers.answerMessageBox(IDNO);
    ::SendMessage(window->m_hWnd, WM_CLOSE, 0, 0);
    delete window;
    return 0;
}
