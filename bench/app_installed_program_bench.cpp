// The installed program as its users start it (`quorvex FILE`, and `quorvex play FILE` as "play"),
// measured from outside beside the peers that replay keys on X11 (xdotool with --delay 0, xte when
// installed) on one private Xvfb under openbox:
// - start to first event: from the spawn to the first key the server reports (RECORD, its own process
//   clock is the server's millisecond clock, CLOCK_MONOTONIC);
// - last event to exit, with quit on stop, and beside it the same for a bare Qt window that ends at once;
// - the first gap of a playback beside the later ones;
// - CPU of the whole process (all its threads, from /proc) while it replays keys 20 ms apart, with the
//   program's window shown and minimised;
// - fast play: events per second into another window, beside the server's own XTEST rate measured in
//   the same run with a tight loop;
// - peak memory: the window with no macro (VmHWM once it is shown) beside a peer's whole short run.
// Each figure is printed with the peer's beside it and the ratio, the machine's load average before and
// after. Run: bench/app_installed_program_bench [start] [cpu] [fast] [memory] (the figures named, all of
// them by default).
#include "support/installed_program.h"
#include "support/openbox.h"
#include "support/record_observer.h"
#include "support/temp_dir.h"
#include "support/xtest_injector.h"
#include "support/xvfb_server.h"
#include "ui/app_macro_file.h"

#include <X11/Xlib.h>
#include <X11/keysym.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Start-up varies with the load of the machine: its figures are medians of this many runs.
constexpr int kRuns = 7;
// The runs of a timed or fast playback, which take longer.
constexpr int kPlaybackRuns = 3;
constexpr int kCpuEvents = 300; // 20 ms apart: 6 s
constexpr int kFastEvents = 10000;

double nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// CPU time of a live process, all its threads together, in milliseconds: the scheduler's own nanosecond
// counts (the clock ticks of utime and stime are 10 ms apart).
double cpuMs(pid_t pid) {
    double nanoseconds = 0;
    std::error_code failure;
    for (const auto& thread : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", failure)) {
        std::ifstream schedstat(thread.path() / "schedstat");
        double onCpu = 0;
        if (schedstat >> onCpu) {
            nanoseconds += onCpu;
        }
    }
    return nanoseconds / 1e6;
}

// The machine's load average (1, 5 and 15 minutes): what else shared it while the figures were taken.
void printLoad(const char* when) {
    double load[3] = {};
    if (getloadavg(load, 3) == 3) {
        std::printf("load average %s: %.2f %.2f %.2f\n", when, load[0], load[1], load[2]);
    }
}

bool installed(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

// The key events a player sent, as the observer saw them.
std::vector<qvtest::ObservedEvent> keysSeen(const qvtest::RecordObserver& observer) {
    std::vector<qvtest::ObservedEvent> keys;
    for (const auto& event : observer.events()) {
        if (event.type == qvtest::kKeyPress || event.type == qvtest::kKeyRelease) {
            keys.push_back(event);
        }
    }
    return keys;
}

struct Run {
    double startToFirst = -1; // ms
    double lastToExit = -1;   // ms
    double firstGapError = 0; // ms, |first gap - planned gap|
    double laterGapError = 0; // ms, worst of the later gaps
    double laterGapP99 = 0;   // ms, 99th percentile of the later gaps' errors
    double cpuPercent = -1;   // of one core, while replaying
    double eventsPerSecond = -1;
};

// Starts a player, waits for `count` key events and its exit; gap is the planned ms between events.
Run measure(const std::vector<std::string>& command, const std::vector<std::string>& environment, std::size_t count,
            double gap, bool sampleCpu) {
    Run run;
    qvtest::RecordObserver observer;
    const double started = nowMs();
    const pid_t pid = qvtest::spawnProcess(command, environment);
    if (pid <= 0 || !observer.waitForCount(std::min<std::size_t>(count, 10), 20s)) {
        return run;
    }
    std::optional<double> cpuFrom;
    double wallFrom = 0;
    if (sampleCpu) {
        cpuFrom = cpuMs(pid);
        wallFrom = nowMs();
        observer.waitForCount(count - 10, 60s);
        run.cpuPercent = (cpuMs(pid) - *cpuFrom) * 100.0 / (nowMs() - wallFrom);
    }
    observer.waitForCount(count, 60s);
    int status = 0;
    waitpid(pid, &status, 0);
    const double ended = nowMs();
    observer.waitForQuiet(100ms);
    const auto keys = keysSeen(observer);
    if (keys.empty()) {
        return run;
    }
    run.startToFirst = keys.front().time - started;
    run.lastToExit = ended - keys.back().time;
    std::vector<double> laterErrors;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const double error = std::abs(double(keys[i].time - keys[i - 1].time) - gap);
        if (i == 1) {
            run.firstGapError = error;
        } else {
            laterErrors.push_back(error);
        }
    }
    if (!laterErrors.empty()) {
        std::sort(laterErrors.begin(), laterErrors.end());
        run.laterGapError = laterErrors.back();
        run.laterGapP99 = laterErrors[std::min(laterErrors.size() - 1, laterErrors.size() * 99 / 100)];
    }
    if (keys.size() > 1 && keys.back().time > keys.front().time) {
        run.eventsPerSecond = double(keys.size() - 1) * 1000.0 / double(keys.back().time - keys.front().time);
    }
    return run;
}

// How a player is asked to play: presses and releases `events` in all, `gapMs` apart or as fast as it
// can; a player with a window of its own minimises it when asked.
struct Plan {
    int events = 0;
    int gapMs = 0;
    bool fast = false;
    bool minimised = false;
};

struct Player {
    std::string name;
    std::function<std::vector<std::string>(const Plan&)> command;
    std::vector<std::string> environment;
    // For its peak memory: what stays once it has done its work, and when that is.
    std::vector<std::string> staying;
    std::function<bool(const qvtest::RecordObserver&)> ready;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median of a figure over the runs.
double median(const std::vector<Run>& runs, double Run::*figure) {
    std::vector<double> values;
    for (const Run& run : runs) {
        values.push_back(run.*figure);
    }
    return median(values);
}

// The median of a figure over `count` runs of a plan.
double medianOfRuns(int count, const Player& player, const Plan& plan, bool sampleCpu, double Run::*figure,
                    std::vector<Run>* runs = nullptr) {
    std::vector<Run> measured;
    for (int i = 0; i < count; ++i) {
        measured.push_back(
            measure(player.command(plan), player.environment, std::size_t(plan.events), double(plan.gapMs), sampleCpu));
    }
    if (runs != nullptr) {
        *runs = measured;
    }
    return median(measured, figure);
}

// The peak resident set (VmHWM, in MB) of a player that stays once ready; a child's rusage would not
// do: its peak starts from the spawning process's.
double peakMegabytes(const Player& player) {
    qvtest::RecordObserver observer;
    const pid_t pid = qvtest::spawnProcess(player.staying, player.environment);
    double peak = -1;
    if (pid > 0 && qvtest::waitFor([&] { return player.ready(observer); }, 20s)) {
        std::this_thread::sleep_for(500ms); // what it does once ready (first paints, a tip) is done
        std::ifstream status("/proc/" + std::to_string(pid) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("VmHWM:", 0) == 0) {
                peak = std::stod(line.substr(6)) / 1024.0;
            }
        }
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return peak;
}

void printRow(const char* figure, const std::vector<std::string>& names, const std::vector<double>& values,
              const char* unit) {
    std::printf("%-40s", figure);
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::printf("  %s %9.2f %s", names[i].c_str(), values[i], unit);
        if (i > 0 && values[i] != 0) {
            std::printf(" (quorvex/%s %.2f)", names[i].c_str(), values[0] / values[i]);
        }
    }
    std::printf("\n");
}

// The server's own XTEST rate: a tight loop of key events from this process.
double xtestRate() {
    qvtest::RecordObserver observer;
    qvtest::XTestInjector input;
    const unsigned key = input.keycode(XK_q);
    for (int i = 0; i < kFastEvents / 2; ++i) {
        input.key(key, true);
        input.key(key, false);
    }
    input.sync();
    observer.waitForCount(kFastEvents, 60s);
    const auto keys = keysSeen(observer);
    return keys.size() > 1 ? double(keys.size() - 1) * 1000.0 / double(keys.back().time - keys.front().time) : -1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> figures(argv + 1, argv + argc);
    const auto wanted = [&](const char* figure) {
        return figures.empty() || std::find(figures.begin(), figures.end(), figure) != figures.end();
    };
    qvtest::XvfbServer server;
    if (!server.running()) {
        std::fprintf(stderr, "no Xvfb: %s\n", server.problem().c_str());
        return 1;
    }
    qvtest::Openbox manager;
    qvtest::TempDir dir;
    const std::string dist = qvtest::install(dir);
    dir.write("config/quorvex/quorvex.INI", "[QuorvexSet]\nShowTip=0\n");
    // The keys go to another window, as a user's macro types into an application.
    const pid_t target = qvtest::spawnProcess({"xterm", "-T", "Target", "-e", "sh", "-c", "cat >/dev/null"});
    qvtest::waitFor([] { return !qvtest::windowNamed("Target").empty(); });
    qvtest::activate(qvtest::windowNamed("Target"));

    const uint16_t q = 0x51 | (0x10 << 8);
    int macroNumber = 0;
    const auto macro = [&](const Plan& plan) {
        std::vector<EVENTMSG> records;
        for (int i = 0; i < plan.events; ++i) {
            records.push_back({uint16_t(i % 2 ? 0x101 : 0x100), q, 0, uint32_t(i * plan.gapMs)});
        }
        const std::string name = "m" + std::to_string(++macroNumber) + ".qvm";
        const uint16_t flags = ((kDefaultMacroFlags & ~OPT_MIN_ON_PLAY) | OPT_QUIT_ON_STOP |
                                (plan.fast ? OPT_PLAY_FAST : 0) | (plan.minimised ? OPT_MIN_ON_PLAY : 0));
        return dir.write(name, qvtest::macroFile(name.c_str(), records, flags));
    };
    const auto twoKeysSeen = [](const qvtest::RecordObserver& observer) { return keysSeen(observer).size() >= 2; };
    std::vector<Player> players{
        {"quorvex",
         [&](const Plan& plan) {
             return std::vector<std::string>{dist + "/quorvex", macro(plan)};
         },
         {"QT_QPA_PLATFORM=xcb", "XDG_CONFIG_HOME=" + dir.file("config")},
         {dist + "/quorvex"},
         [](const qvtest::RecordObserver&) { return !qvtest::windowNamed("Quorvex - NoName.qvm").empty(); }},
        // The command-line player, which loads no toolkit; it has no window to measure the memory of.
        {"play",
         [&](const Plan& plan) {
             return std::vector<std::string>{dist + "/quorvex", "play", macro(plan)};
         },
         {"XDG_CONFIG_HOME=" + dir.file("config")},
         {},
         {}},
        {"xdotool",
         [](const Plan& plan) {
             // xdotool's delay is between whole keys (press and release).
             std::vector<std::string> args{"xdotool", "key", "--delay", std::to_string(2 * plan.gapMs)};
             args.insert(args.end(), std::size_t(plan.events / 2), "q");
             return args;
         },
         {},
         {"xdotool", "key", "--delay", "0", "q", "sleep", "5"},
         twoKeysSeen},
    };
    if (installed("xte")) {
        players.push_back({"xte",
                           [](const Plan& plan) {
                               std::vector<std::string> args{"xte"};
                               for (int i = 0; i < plan.events; ++i) {
                                   args.push_back(i % 2 ? "keyup q" : "keydown q");
                                   if (plan.gapMs > 0 && i + 1 < plan.events) {
                                       args.push_back("usleep " + std::to_string(plan.gapMs * 1000));
                                   }
                               }
                               return args;
                           },
                           {},
                           {"xte", "keydown q", "keyup q", "sleep 5"},
                           twoKeysSeen});
    } else {
        std::printf("xte is not installed (Debian package xautomation): its column is left out\n");
    }

    std::vector<std::string> names;
    for (const Player& player : players) {
        names.push_back(player.name);
    }
    std::printf("start, exit and memory: medians of %d runs; gaps, CPU and fast play: medians of %d runs; "
                "times in ms from the server's clock\n",
                kRuns, kPlaybackRuns);
    printLoad("before");
    if (wanted("start")) {
        std::vector<double> start, exitAfter;
        for (const Player& player : players) {
            std::vector<Run> runs;
            start.push_back(medianOfRuns(kRuns, player, {4, 0, false, false}, false, &Run::startToFirst, &runs));
            exitAfter.push_back(median(runs, &Run::lastToExit));
        }
        printRow("start to first event", names, start, "ms");
        printRow("last event to exit (quit on stop)", names, exitAfter, "ms");
        // Beside it, what a program with the toolkit's windows pays to end at all (tools/qt_window_exit.cpp).
        const Player floor{"qt window",
                           [](const Plan& plan) {
                               return std::vector<std::string>{QT_WINDOW_EXIT, std::to_string(plan.events)};
                           },
                           {"QT_QPA_PLATFORM=xcb"},
                           {},
                           twoKeysSeen};
        printRow("  floor: a Qt window ending at once", {names[0], floor.name},
                 {exitAfter[0], medianOfRuns(kRuns, floor, {4, 0, false, false}, false, &Run::lastToExit)}, "ms");
    }
    if (wanted("cpu")) {
        std::vector<double> firstGap, laterP99, laterWorst, cpu;
        for (const Player& player : players) {
            std::vector<Run> runs;
            cpu.push_back(
                medianOfRuns(kPlaybackRuns, player, {kCpuEvents, 20, false, false}, true, &Run::cpuPercent, &runs));
            firstGap.push_back(median(runs, &Run::firstGapError));
            laterP99.push_back(median(runs, &Run::laterGapP99));
            laterWorst.push_back(median(runs, &Run::laterGapError));
        }
        printRow("first gap error (20 ms planned)", names, firstGap, "ms");
        printRow("later gap error p99 (20 ms planned)", names, laterP99, "ms");
        printRow("worst later gap error (20 ms planned)", names, laterWorst, "ms");
        printRow("CPU replaying 20 ms gaps, window shown", names, cpu, "% core");
        // The peers have no window: theirs are the same figures.
        cpu[0] = medianOfRuns(kPlaybackRuns, players[0], {kCpuEvents, 20, false, true}, true, &Run::cpuPercent);
        printRow("CPU replaying 20 ms gaps, minimised", names, cpu, "% core");
    }
    if (wanted("fast")) {
        std::vector<double> fast;
        for (const Player& player : players) {
            fast.push_back(
                medianOfRuns(kPlaybackRuns, player, {kFastEvents, 0, true, false}, false, &Run::eventsPerSecond));
        }
        printRow("fast play into another window", names, fast, "ev/s");
        std::vector<double> serverRates;
        for (int i = 0; i < kPlaybackRuns; ++i) {
            serverRates.push_back(xtestRate());
        }
        const double serverRate = median(serverRates);
        std::printf("%-40s  XTEST tight loop %9.0f ev/s (quorvex/XTEST %.2f)\n", "server's own XTEST rate", serverRate,
                    fast[0] / serverRate);
    }
    if (wanted("memory")) {
        std::vector<double> memory;
        std::vector<std::string> staying;
        for (const Player& player : players) {
            if (player.staying.empty()) {
                continue; // app_play_start_bench measures the command-line player's
            }
            std::vector<double> peaks;
            for (int i = 0; i < kRuns; ++i) {
                peaks.push_back(peakMegabytes(player));
            }
            memory.push_back(median(peaks));
            staying.push_back(player.name);
        }
        printRow("peak memory (window with no macro)", staying, memory, "MB");
    }
    printLoad("after");
    kill(target, SIGTERM);
    waitpid(target, nullptr, 0);
    return 0;
}
