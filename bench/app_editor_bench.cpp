// The macro editor on whole macros: open a text event file of 100,000 or 1,000,000 events and end with
// OK (the list is read, shown and written back), and the same with a scroll to the end, a selection, a
// Modify and a Delete between. Reports the peak memory of the
// process while the editor runs and how much of it the editor added, in MB.
//
//   QT_QPA_PLATFORM=offscreen build/test/bench/app_editor_bench
#include "editor/editor_dlg.h"
#include "editor/editor_ids.h"
#include "editor/event_line.h"

#include "support/temp_dir.h"

#include <qvplatform/afxwin.h>

#include <benchmark/benchmark.h>

#include <QApplication>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// A text event file as the export writes it, with count mouse and key events.
std::string writeEvents(const qvtest::TempDir& dir, int count) {
    const std::string path = dir.file("events-" + std::to_string(count) + ".txt");
    std::ofstream file(path, std::ios::binary);
    file << "# Quorvex macro event list\r\n# Message, Time, ParamL, ParamH\r\n";
    for (int i = 0; i < count; ++i) {
        file << (i % 3 ? 512 : 256) << '\t' << 27451230 + i * 13 << '\t' << i % 1920 << '\t' << i % 1080 << "\r\n";
    }
    return path;
}

// From now on the peak memory of the process counts again from what it holds now.
void resetPeakMemory() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A memory figure of the process in MB: "VmHWM:" the peak since the last reset, "VmRSS:" now.
double memoryMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) {
            return std::stod(line.substr(field.size())) / 1024.0;
        }
    }
    return 0;
}

void press(CDialog& dialog, int id) {
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED));
}

void runEditor(benchmark::State& state, bool edit) {
    const qvtest::TempDir dir;
    const int count = int(state.range(0));
    const std::string source = writeEvents(dir, count);
    const std::string path = dir.file("tempout.tmp");
    qv::ui::ScriptedAnswerer answers;
    resetPeakMemory();
    const double before = memoryMegabytes("VmRSS:");
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);
        state.ResumeTiming();
        CEditorDlg editor(nullptr, path);
        answers.answerDialog([&](CDialog& dialog) {
            auto& shown = static_cast<CEditorDlg&>(dialog);
            if (edit) {
                shown.m_listEvents.SetTopIndex(count - 1);
                shown.m_listEvents.SetCurSel(count / 2);
                answers.answerDialog([](CDialog& event) {
                    event.SetDlgItemText(IDC_EVENT_TIME, "7");
                    press(event, IDOK);
                });
                press(shown, IDC_MODIFY);
                press(shown, IDC_DELETE);
            }
            press(shown, IDOK);
        });
        benchmark::DoNotOptimize(editor.DoModal());
    }
    state.counters["peak_MB"] = memoryMegabytes("VmHWM:");
    state.counters["editor_MB"] = memoryMegabytes("VmHWM:") - before;
}

void openAndOk(benchmark::State& state) {
    runEditor(state, false);
}
void openEditAndOk(benchmark::State& state) {
    runEditor(state, true);
}

BENCHMARK(openAndOk)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(openEditAndOk)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
