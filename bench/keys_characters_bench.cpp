// What characters without a key cost: SENDKEYS beside `xdotool type --delay 0` typing the same text into
// xterm running `cat > file`, on a private Xvfb under openbox. Each run starts a fresh terminal and
// takes the time from the start of the typing until the terminal has written the whole line, and
// whether that line is exactly the text. One text has 200 distinct characters no key types (each needs
// a keycode bound for it), the other 200 letters of the layout (the fast path). Prints one table; run
// it by hand.
#include <qvkeys.h>

#include "support/keyless_characters.h"
#include "support/openbox.h"
#include "support/temp_dir.h"
#include "support/x_client.h"
#include "support/xvfb_server.h"

#include <QCoreApplication>

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::string layoutLetters() {
    const std::string words = "the quick brown fox jumps over the lazy dog ";
    std::string text;
    while (text.size() < 200) {
        text += words;
    }
    text.resize(200);
    return text;
}

struct Run {
    double ms = 0;
    bool exact = false;
};

// Types one line into a fresh terminal with type(line) and waits for the terminal to write it.
Run typeIntoTerminal(Display* display, const std::string& line, const std::function<void()>& type) {
    qvtest::TempDir dir;
    const std::string file = dir.file("typed");
    qvtest::XClient terminal("LANG=C.UTF-8 LC_ALL=C.UTF-8 exec xterm -e 'cat > " + file + "'");
    if (!qvtest::eventually(
            [&] {
                return qvtest::focusedClass(display) == "XTerm" && qvtest::TempDir::read(file) == "" &&
                       access(file.c_str(), F_OK) == 0;
            },
            20s)) {
        return {};
    }
    const Clock::time_point start = Clock::now();
    type();
    const bool whole =
        qvtest::eventually([&] { return qvtest::TempDir::read(file).find('\n') != std::string::npos; }, 10s);
    Run run;
    run.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    run.exact = whole && qvtest::TempDir::read(file) == line + "\n";
    return run;
}

void xdotoolType(const std::string& text) {
    const std::string typed = text + "\n";
    const char* argv[] = {"xdotool", "type", "--delay", "0", typed.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0) {
        waitpid(pid, nullptr, 0);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    qvtest::XvfbServer server;
    if (!server.running()) {
        std::fprintf(stderr, "no Xvfb: %s\n", server.problem().c_str());
        return 1;
    }
    // openbox parses its locale's compose table again on every keymap change; in the C locale it keeps
    // up. xdotool needs the UTF-8 locale to read the text.
    setenv("LC_ALL", "C", 1);
    qvtest::Openbox manager;
    setenv("LC_ALL", "C.UTF-8", 1);
    Display* display = XOpenDisplay(nullptr);
    if (!manager.ready() || display == nullptr) {
        std::fprintf(stderr, "openbox did not start\n");
        return 1;
    }
    QCoreApplication application(argc, argv); // its event loop gives borrowed keycodes back
    constexpr int kRuns = 3;
    std::printf("%d runs each into xterm; ms from the start of the typing until the line was written\n", kRuns);
    std::printf("%-28s %-24s %9s %6s\n", "text", "sender", "ms", "exact");
    const std::pair<const char*, std::string> texts[] = {{"200 distinct, no key", qvtest::distinctKeylessCharacters()},
                                                         {"200 letters of the layout", layoutLetters()}};
    for (const auto& entry : texts) {
        // Named references, not a structured binding: the lambdas below capture the text.
        const char* name = entry.first;
        const std::string& text = entry.second;
        std::vector<double> ours;
        std::vector<double> theirs;
        int oursExact = 0;
        int theirsExact = 0;
        for (int i = 0; i < kRuns; ++i) {
            const Run sent = typeIntoTerminal(display, text, [&] { SENDKEYS((text + "~").c_str()); });
            std::printf("%-28s %-24s %9.0f %6s\n", name, "SENDKEYS", sent.ms, sent.exact ? "yes" : "no");
            ours.push_back(sent.ms);
            oursExact += sent.exact ? 1 : 0;
            const Run typed = typeIntoTerminal(display, text, [&] { xdotoolType(text); });
            std::printf("%-28s %-24s %9.0f %6s\n", name, "xdotool type --delay 0", typed.ms,
                        typed.exact ? "yes" : "no");
            theirs.push_back(typed.ms);
            theirsExact += typed.exact ? 1 : 0;
        }
        std::printf("%s: median SENDKEYS %.0f ms (%d of %d exact), xdotool %.0f ms (%d of %d exact): %.1fx\n", name,
                    median(ours), oursExact, kRuns, median(theirs), theirsExact, kRuns, median(ours) / median(theirs));
    }
    XCloseDisplay(display);
    return 0;
}
