// Keys per second that SENDKEYS delivers to an X server, beside xdotool typing the same text, both
// counted by an independent RECORD client on a private Xvfb. Prints one table; run it by hand.
#include <qvkeys.h>

#include "support/record_observer.h"
#include "support/xvfb_server.h"

#include <chrono>
#include <cstdio>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Run {
    std::size_t events = 0;
    double seconds = 0;    // from the start until the observer saw the last event
    uint32_t serverMs = 0; // from the first to the last event, by the server's time stamps
};

// 2,000 lower-case letters and blanks: one key code each, two key events each.
std::string text() {
    const std::string words = "the quick brown fox jumps over the lazy dog ";
    std::string result;
    while (result.size() < 2000) {
        result += words;
    }
    result.resize(2000);
    return result;
}

Run measure(qvtest::RecordObserver& observer, std::size_t expected, const auto& type) {
    observer.clear();
    const Clock::time_point start = Clock::now();
    type();
    observer.waitForCount(expected, std::chrono::seconds(60));
    Run run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    observer.waitForQuiet(std::chrono::milliseconds(500));
    const auto events = observer.events();
    run.events = events.size();
    if (!events.empty()) {
        run.serverMs = events.back().time - events.front().time;
    }
    return run;
}

bool runXdotool(const std::string& typed) {
    const char* argv[] = {"xdotool", "type", "--delay", "0", typed.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        return false;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void print(const char* name, const Run& run, std::size_t expected) {
    const double keys = double(run.events) / 2;
    std::printf("%-22s %8zu %8zu %10.3f %10u %12.0f %12.0f\n", name, expected, run.events, run.seconds, run.serverMs,
                keys / run.seconds, run.serverMs ? keys * 1000.0 / run.serverMs : 0.0);
}

} // namespace

int main() {
    qvtest::XvfbServer server;
    if (!server.running()) {
        std::fprintf(stderr, "no Xvfb: %s\n", server.problem().c_str());
        return 1;
    }
    qvtest::RecordObserver observer;
    if (!observer.ok()) {
        std::fprintf(stderr, "no RECORD extension on %s\n", server.display().c_str());
        return 1;
    }
    const std::string typed = text();
    const std::size_t expected = 2 * typed.size();
    int16_t result = -1;
    const Run warmUp = measure(observer, expected, [&] { result = SENDKEYS(typed.c_str()); });
    const Run ours = measure(observer, expected, [&] { result = SENDKEYS(typed.c_str()); });
    bool xdotoolRan = false;
    const Run xdotool = measure(observer, expected, [&] { xdotoolRan = runXdotool(typed); });

    std::printf("%zu key codes, SENDKEYS result %d, warm-up run %zu events\n", typed.size(), result, warmUp.events);
    std::printf("%-22s %8s %8s %10s %10s %12s %12s\n", "sender", "expected", "seen", "wall s", "server ms",
                "keys/s wall", "keys/s srv");
    print("SENDKEYS", ours, expected);
    print(xdotoolRan ? "xdotool type --delay 0" : "xdotool (failed)", xdotool, expected);
    if (xdotool.seconds > 0 && ours.seconds > 0) {
        std::printf("SENDKEYS / xdotool (wall): %.1fx\n", xdotool.seconds / ours.seconds);
    }
    return ours.events == expected ? 0 : 2;
}
