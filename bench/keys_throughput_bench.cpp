// Keys per second that SENDKEYS delivers to an X server, beside xdotool typing the same text, on a
// private Xvfb. Two independent clients count what the server receives: one reads the raw key events
// of XInput 2 (every key event the server generates), the RECORD observer of the tests the other.
// Prints one table; run it by hand.
#include <qvkeys.h>

#include "support/record_observer.h"
#include "support/xvfb_server.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Counts the raw key events of the server on a connection and thread of its own.
class RawKeyCounter {
public:
    RawKeyCounter() : m_display(XOpenDisplay(nullptr)) {
        int opcode = 0;
        int event = 0;
        int error = 0;
        if (m_display == nullptr || !XQueryExtension(m_display, "XInputExtension", &opcode, &event, &error)) {
            return;
        }
        unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
        XISetMask(bits, XI_RawKeyPress);
        XISetMask(bits, XI_RawKeyRelease);
        XIEventMask mask{XIAllMasterDevices, int(sizeof bits), bits};
        XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
        XSync(m_display, False);
        m_reader = std::thread([this] { read(); });
    }
    ~RawKeyCounter() {
        m_stop = true;
        if (m_reader.joinable()) {
            m_reader.join();
        }
        if (m_display != nullptr) {
            XCloseDisplay(m_display);
        }
    }
    bool ok() const { return m_reader.joinable(); }
    void reset() { m_count = 0; }
    std::size_t count() const { return m_count; }
    bool waitFor(std::size_t count, std::chrono::seconds timeout) const {
        const Clock::time_point deadline = Clock::now() + timeout;
        while (m_count < count && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return m_count >= count;
    }

private:
    void read() {
        while (!m_stop) {
            pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
            poll(&connection, 1, 20);
            while (XPending(m_display) > 0) {
                XEvent event;
                XNextEvent(m_display, &event);
                m_count += event.type == GenericEvent ? 1 : 0;
            }
        }
    }

    Display* m_display;
    std::thread m_reader;
    std::atomic<bool> m_stop{false};
    std::atomic<std::size_t> m_count{0};
};

struct Run {
    std::size_t raw = 0;               // key events the server generated
    std::optional<std::size_t> record; // key events the RECORD observer saw, when one watched
    double seconds = 0;                // from the start until the server had generated the last one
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

// observer, when given, records the run as well (and slows the server down).
Run measure(RawKeyCounter& counter, qvtest::RecordObserver* observer, std::size_t expected, const auto& type) {
    counter.reset();
    if (observer != nullptr) {
        observer->clear();
    }
    const Clock::time_point start = Clock::now();
    type();
    counter.waitFor(expected, std::chrono::seconds(30));
    Run run;
    run.seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (observer != nullptr) {
        observer->waitForCount(expected, std::chrono::seconds(2));
        observer->waitForQuiet();
        run.record = observer->events().size();
    }
    run.raw = counter.count();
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

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void print(const char* name, const Run& run, std::size_t expected) {
    const std::string record = run.record ? std::to_string(*run.record) : "-";
    std::printf("%-24s %8zu %8zu %8s %9.1f %10.0f\n", name, expected, run.raw, record.c_str(), run.seconds * 1000,
                double(run.raw) / 2 / run.seconds);
}

} // namespace

int main() {
    qvtest::XvfbServer server;
    if (!server.running()) {
        std::fprintf(stderr, "no Xvfb: %s\n", server.problem().c_str());
        return 1;
    }
    RawKeyCounter counter;
    if (!counter.ok()) {
        std::fprintf(stderr, "no XInput 2 on %s\n", server.display().c_str());
        return 1;
    }
    const std::string typed = text();
    const std::size_t expected = 2 * typed.size();
    int16_t result = -1;
    const auto sendKeys = [&] { result = SENDKEYS(typed.c_str()); };
    bool ran = false;
    const auto xdotool = [&] { ran = runXdotool(typed); };
    measure(counter, nullptr, expected, sendKeys); // loads the keymaps
    constexpr int kRuns = 5;
    std::printf("%zu key codes, %d runs each, counted by raw key events\n", typed.size(), kRuns);
    std::printf("%-24s %8s %8s %8s %9s %10s\n", "sender", "expected", "server", "RECORD", "ms", "keys/s");
    std::vector<double> ours;
    std::vector<double> theirs;
    for (int i = 0; i < kRuns; ++i) {
        const Run sent = measure(counter, nullptr, expected, sendKeys);
        print(result == 0 ? "SENDKEYS" : "SENDKEYS (failed)", sent, expected);
        ours.push_back(sent.raw == expected ? double(expected) / 2 / sent.seconds : 0);
        const Run typedByXdotool = measure(counter, nullptr, expected, xdotool);
        print(ran ? "xdotool type --delay 0" : "xdotool (failed)", typedByXdotool, expected);
        theirs.push_back(typedByXdotool.raw == expected ? double(expected) / 2 / typedByXdotool.seconds : 0);
    }
    std::printf("median keys/s (a run with a lost key counts 0): SENDKEYS %.0f, xdotool %.0f: %.1fx\n", median(ours),
                median(theirs), median(ours) / median(theirs));

    qvtest::RecordObserver observer;
    if (observer.ok()) {
        std::printf("again with a RECORD client watching too\n");
        print("SENDKEYS", measure(counter, &observer, expected, sendKeys), expected);
        print("xdotool type --delay 0", measure(counter, &observer, expected, xdotool), expected);
    }
    return 0;
}
