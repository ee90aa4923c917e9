// How long `quorvex play` takes from its start to its first event at the X server, beside xdotool and
// xte typing the same single key from their start: a terminal user's wait before a macro begins. Each
// tool runs 20 times on a private Xvfb; an independent RECORD observer stamps the key's arrival on the
// server's clock, which is the same monotonic millisecond clock the start is read from.
// Run: build/bench/app_play_start_bench (it starts its own Xvfb).
#include "support/installed_program.h"
#include "support/record_observer.h"
#include "support/temp_dir.h"
#include "support/xvfb_server.h"
#include "ui/app_macro_file.h"

#include <qvplatform/tick.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

constexpr int kRuns = 20;
constexpr unsigned kKeycodeA = 38;
constexpr uint16_t kKeyA = 0x41 | (0x1E << 8);

// Runs the command (output dropped) and returns the milliseconds from its start to the first press of
// the key the observer saw; -1 when none came.
long startToFirstKey(qvtest::RecordObserver& observer, const std::vector<std::string>& command) {
    observer.clear();
    const uint32_t started = GetTickCount();
    const pid_t pid = qvtest::startQuietly(command);
    if (pid <= 0) {
        return -1;
    }
    waitpid(pid, nullptr, 0);
    if (!observer.waitForCount(2)) {
        return -1;
    }
    for (const auto& event : observer.events()) {
        if (event.type == qvtest::kKeyPress && event.detail == kKeycodeA) {
            return static_cast<long>(static_cast<int32_t>(event.time - started));
        }
    }
    return -1;
}

bool installed(const char* tool) {
    return std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) == 0;
}

struct Figures {
    long median = -1;
    long best = -1;
    long worst = -1;
};

Figures measure(qvtest::RecordObserver& observer, const std::vector<std::string>& command) {
    std::vector<long> times;
    for (int run = 0; run < kRuns; ++run) {
        if (const long ms = startToFirstKey(observer, command); ms >= 0) {
            times.push_back(ms);
        }
    }
    if (times.empty()) {
        return {};
    }
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.front(), times.back()};
}

} // namespace

int main() {
    qvtest::XvfbServer server;
    if (!server.running()) {
        std::fprintf(stderr, "no Xvfb: %s\n", server.problem().c_str());
        return 1;
    }
    qvtest::RecordObserver observer;
    qvtest::TempDir dir;
    const std::string macro =
        dir.write("a.qvm", qvtest::macroFile("a.qvm", {{0x100, kKeyA, 0, 0}, {0x101, kKeyA, 0, 0}}));
    std::printf("Start to first key at the server on Xvfb %s, %d runs each (ms: median, best, worst)\n",
                server.display().c_str(), kRuns);
    const Figures quorvex = measure(observer, {QUORVEX_BUILD_DIR "/app/quorvex", "play", macro});
    std::printf("  %-24s %5ld %5ld %5ld\n", "quorvex play", quorvex.median, quorvex.best, quorvex.worst);
    const std::vector<std::pair<const char*, std::vector<std::string>>> peers = {{"xdotool", {"xdotool", "key", "a"}},
                                                                                 {"xte", {"xte", "key a"}}};
    for (const auto& [tool, command] : peers) {
        if (!installed(tool)) {
            std::printf("  %-24s not installed\n", tool);
            continue;
        }
        const Figures peer = measure(observer, command);
        const double ratio = peer.median > 0 ? static_cast<double>(quorvex.median) / peer.median : 0.0;
        std::printf("  %-24s %5ld %5ld %5ld   quorvex/%s = %.2f\n", (std::string(tool) + " key").c_str(), peer.median,
                    peer.best, peer.worst, tool, ratio);
    }
    return 0;
}
