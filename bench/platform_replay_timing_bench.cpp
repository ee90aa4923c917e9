// Replay timing on a private Xvfb, as an independent RECORD observer sees it: the error of every gap
// between played key events (median, p95, p99, max) and the drift of the last event, for the platform's
// X11 journal backend and for xte, cnee and xdotool playing the same schedule; fast-play throughput;
// recording capacity; and the CPU the player uses while it waits between events.
//
// Goals: p99 <= 1 ms, max <= 2 ms, drift <= 1 ms, nothing lost, CPU below 1 %.
// Run: build/bench/platform_replay_timing_bench (it starts its own Xvfb; nothing else is needed).
#include "support/installed_program.h"
#include "support/journal_test_hooks.h"
#include "support/record_observer.h"
#include "support/xtest_injector.h"
#include "support/xvfb_server.h"

#include <qvplatform/journal.h>
#include <qvplatform/tick.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr unsigned kKeycodeA = 38;
constexpr uint8_t kVkA = 'A';
constexpr uint8_t kScanA = 0x1E;

// Due times (ms from the start) of alternating presses and releases of one key.
std::vector<uint32_t> schedule(std::size_t events, const std::vector<uint32_t>& gaps) {
    std::vector<uint32_t> due;
    uint32_t at = 0;
    for (std::size_t i = 0; i < events; ++i) {
        due.push_back(at);
        at += gaps[i % gaps.size()];
    }
    return due;
}

struct Figures {
    std::size_t seen = 0;
    std::size_t expected = 0;
    double median = 0;
    double p95 = 0;
    double p99 = 0;
    double max = 0;
    long drift = 0;
};

double percentile(std::vector<double> sorted, double p) {
    if (sorted.empty()) {
        return 0;
    }
    const auto index = static_cast<std::size_t>(std::ceil(p * static_cast<double>(sorted.size())) - 1);
    return sorted[std::min(index, sorted.size() - 1)];
}

// Gap errors in whole server milliseconds, between consecutive key events the observer saw.
Figures measure(const std::vector<qvtest::ObservedEvent>& all, const std::vector<uint32_t>& due) {
    std::vector<qvtest::ObservedEvent> seen;
    for (const auto& event : all) {
        if ((event.type == qvtest::kKeyPress || event.type == qvtest::kKeyRelease) && event.detail == kKeycodeA) {
            seen.push_back(event);
        }
    }
    Figures figures;
    figures.seen = seen.size();
    figures.expected = due.size();
    if (seen.size() != due.size() || seen.size() < 2) {
        return figures;
    }
    std::vector<double> errors;
    for (std::size_t i = 1; i < seen.size(); ++i) {
        const long gap = static_cast<long>(seen[i].time - seen[i - 1].time);
        const long wanted = static_cast<long>(due[i] - due[i - 1]);
        errors.push_back(std::fabs(static_cast<double>(gap - wanted)));
    }
    std::sort(errors.begin(), errors.end());
    figures.median = percentile(errors, 0.5);
    figures.p95 = percentile(errors, 0.95);
    figures.p99 = percentile(errors, 0.99);
    figures.max = errors.back();
    figures.drift =
        static_cast<long>(seen.back().time - seen.front().time) - static_cast<long>(due.back() - due.front());
    return figures;
}

void print(const char* player, const char* list, const Figures& f) {
    if (f.seen != f.expected) {
        std::printf("  %-9s %-14s saw %zu of %zu events: no figures\n", player, list, f.seen, f.expected);
        return;
    }
    std::printf("  %-9s %-14s gap error ms: median %.0f  p95 %.0f  p99 %.0f  max %.0f   drift of last %+ld ms\n",
                player, list, f.median, f.p95, f.p99, f.max, f.drift);
}

bool installed(const std::string& program) {
    return access(("/usr/bin/" + program).c_str(), X_OK) == 0;
}

// Runs a peer to completion with the test display in its environment.
bool run(const std::vector<std::string>& command) {
    const pid_t pid = qvtest::startQuietly(command);
    int status = 0;
    return pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::vector<EVENTMSG> journalList(const std::vector<uint32_t>& due) {
    std::vector<EVENTMSG> list;
    for (std::size_t i = 0; i < due.size(); ++i) {
        const auto message = static_cast<uint16_t>(i % 2 == 0 ? WM_KEYDOWN : WM_KEYUP);
        list.push_back(EVENTMSG{message, static_cast<uint16_t>(kVkA | (kScanA << 8)), 1, due[i]});
    }
    return list;
}

// Time this thread spent on a processor, from the scheduler's own nanosecond count.
double threadCpuSeconds() {
    std::ifstream schedstat("/proc/thread-self/schedstat");
    double nanoseconds = 0;
    schedstat >> nanoseconds;
    return nanoseconds / 1e9;
}

// Plays the list with the journal backend; returns the CPU seconds the player's thread used.
double playJournal(const std::vector<uint32_t>& due) {
    qvtest::ListPlayer player(journalList(due));
    const double before = threadCpuSeconds();
    player.start();
    qvtest::dispatchUntil([&] { return !player.playing(); }, 600000);
    return threadCpuSeconds() - before;
}

std::vector<std::string> xteCommand(const std::vector<uint32_t>& due) {
    std::vector<std::string> command = {"xte"};
    for (std::size_t i = 0; i < due.size(); ++i) {
        if (i > 0 && due[i] != due[i - 1]) {
            command.push_back("usleep " + std::to_string((due[i] - due[i - 1]) * 1000));
        }
        command.push_back(i % 2 == 0 ? "keydown a" : "keyup a");
    }
    return command;
}

std::vector<std::string> xdotoolCommand(const std::vector<uint32_t>& due) {
    std::vector<std::string> command = {"xdotool"};
    for (std::size_t i = 0; i < due.size(); ++i) {
        if (i > 0 && due[i] != due[i - 1]) {
            command.push_back("sleep");
            char seconds[32];
            std::snprintf(seconds, sizeof seconds, "%.3f", (due[i] - due[i - 1]) / 1000.0);
            command.push_back(seconds);
        }
        command.push_back(i % 2 == 0 ? "keydown" : "keyup");
        command.push_back("a");
    }
    return command;
}

// cnee replays a session file of its own format: one line per device event,
// "0,type,x,y,button,keycode,screen,time" with the time in milliseconds.
std::vector<std::string> cneeCommand(const std::vector<uint32_t>& due, const std::string& file) {
    std::ofstream out(file);
    for (std::size_t i = 0; i < due.size(); ++i) {
        out << "0," << (i % 2 == 0 ? 2 : 3) << ",0,0,0," << kKeycodeA << ",0," << (100000 + due[i]) << "\n";
    }
    return {"cnee", "--replay", "--file", file, "--no-synchronise", "--force-replay", "--force-core-replay"};
}

void timing(qvtest::RecordObserver& observer, const char* name, const std::vector<uint32_t>& due,
            const std::string& cneeFile) {
    std::printf("%s (%zu key events, %.1f s)\n", name, due.size(), due.back() / 1000.0);
    observer.clear();
    playJournal(due);
    observer.waitForQuiet();
    print("quorvex", name, measure(observer.events(), due));
    struct Peer {
        const char* name;
        std::vector<std::string> command;
    };
    const Peer peers[] = {
        {"xte", xteCommand(due)}, {"cnee", cneeCommand(due, cneeFile)}, {"xdotool", xdotoolCommand(due)}};
    for (const Peer& peer : peers) {
        if (!installed(peer.name)) {
            std::printf("  %-9s not installed: skipped\n", peer.name);
            continue;
        }
        observer.clear();
        if (!run(peer.command)) {
            std::printf("  %-9s failed to run\n", peer.name);
        }
        observer.waitForQuiet();
        print(peer.name, name, measure(observer.events(), due));
    }
}

std::size_t keyEventsSeen(const std::vector<qvtest::ObservedEvent>& events, uint32_t* span) {
    std::size_t count = 0;
    uint32_t first = 0;
    uint32_t last = 0;
    for (const auto& event : events) {
        if (event.detail == kKeycodeA && (event.type == qvtest::kKeyPress || event.type == qvtest::kKeyRelease)) {
            first = count == 0 ? event.time : first;
            last = event.time;
            ++count;
        }
    }
    *span = last - first;
    return count;
}

void throughput(qvtest::RecordObserver& observer) {
    constexpr std::size_t kEvents = 10000;
    const std::vector<uint32_t> due(kEvents, 0);
    std::printf("Fast play (%zu key events, all due at once)\n", kEvents);
    // Counted on the raw events, which the server never drops (it may drop RECORD data at such rates:
    // the RECORD count is shown beside them).
    auto report = [&](const char* who) {
        observer.waitForQuiet(std::chrono::milliseconds(500));
        uint32_t span = 0;
        const std::size_t seen = keyEventsSeen(observer.rawKeyEvents(), &span);
        uint32_t recordSpan = 0;
        const std::size_t recorded = keyEventsSeen(observer.events(), &recordSpan);
        std::printf("  %-9s %zu seen, %zu lost, %.0f events/s (server time, first to last; RECORD saw %zu)\n", who,
                    seen, kEvents - std::min(seen, kEvents), span > 0 ? seen * 1000.0 / span : 0.0, recorded);
    };
    observer.clear();
    playJournal(due);
    report("quorvex");
    if (installed("xte")) {
        observer.clear();
        run(xteCommand(due));
        report("xte");
    }
}

void recordingCapacity(qvtest::RecordObserver& observer) {
    constexpr std::size_t kEvents = 10000;
    std::printf("Recording capacity (%zu key events injected at full speed)\n", kEvents);
    qvtest::CollectingRecorder recorder;
    qvtest::XTestInjector input;
    observer.clear();
    for (std::size_t i = 0; i < kEvents; ++i) {
        input.key(kKeycodeA, i % 2 == 0);
    }
    input.sync();
    qvtest::dispatchUntil([&] { return recorder.events().size() >= kEvents; }, 20000);
    observer.waitForQuiet();
    uint32_t span = 0;
    const std::size_t injected = keyEventsSeen(observer.events(), &span);
    std::printf("  the server took %zu in %u ms; the recorder captured %zu (%zu lost)\n", injected, span,
                recorder.events().size(), injected - std::min(injected, recorder.events().size()));
}

void cpu() {
    const auto due = schedule(150, {20});
    const double seconds = playJournal(due);
    std::printf("CPU while replaying 20 ms gaps: %.3f s of the player's thread over %.1f s = %.2f %%\n", seconds,
                due.back() / 1000.0, 100.0 * seconds / (due.back() / 1000.0));
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qvtest::XvfbServer server;
    if (!server.running()) {
        std::fprintf(stderr, "no Xvfb: %s\n", server.problem().c_str());
        return 1;
    }
    if (const char* reason = qv::journal::current().unavailableReason()) {
        std::fprintf(stderr, "journal backend unavailable: %s\n", reason);
        return 1;
    }
    qvtest::RecordObserver observer;
    std::printf("Replay timing on Xvfb %s, seen by an independent RECORD observer (server milliseconds)\n",
                server.display().c_str());
    const std::string cneeFile = "/tmp/quorvex-bench-" + std::to_string(getpid()) + ".xns";
    timing(observer, "3/7/12/20 ms", schedule(300, {3, 7, 12, 20}), cneeFile);
    timing(observer, "50/100/250 ms", schedule(60, {50, 100, 250}), cneeFile);
    std::remove(cneeFile.c_str());
    throughput(observer);
    recordingCapacity(observer);
    cpu();
    return 0;
}
