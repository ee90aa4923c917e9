// Costs of the window calls on a private Xvfb with 20 top-level windows of another client: a lookup
// by caption as the wait for a window makes it every 100 ms, the window under a point, a focus check,
// and the connection that a call would cost if it opened its own.
#include <qvplatform/windows.h>

#include "support/xvfb_server.h"

#include <X11/Xlib.h>

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The server and its windows, made once for all the benchmarks.
struct Desktop {
    qvtest::XvfbServer server;
    Display* display = nullptr;
    HWND last = nullptr;

    Desktop() {
        if (!server.running() || !(display = XOpenDisplay(nullptr))) {
            return;
        }
        for (int i = 0; i < 20; ++i) {
            const Window window =
                XCreateSimpleWindow(display, DefaultRootWindow(display), 10 * i, 10 * i, 200, 100, 0, 0, 0xFFFFFF);
            XStoreName(display, window, ("Window " + std::to_string(i)).c_str());
            XMapWindow(display, window);
        }
        XSync(display, False);
        last = FindWindow(nullptr, "Window 19");
    }
};

Desktop& desktop() {
    static Desktop shared;
    return shared;
}

bool ready(benchmark::State& state) {
    if (!desktop().last) {
        state.SkipWithError("no Xvfb");
        return false;
    }
    return true;
}

void findWindowByCaption(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(FindWindow(nullptr, "Window 0")); // the bottom one: every window is looked at
    }
}
BENCHMARK(findWindowByCaption);

void windowFromPoint(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(WindowFromPoint({195, 195}));
    }
}
BENCHMARK(windowFromPoint);

void focusCheck(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(WaitForWindowFocus(desktop().last, 0));
    }
}
BENCHMARK(focusCheck);

// What each call paid before the calls shared one connection.
void openAndCloseAConnection(benchmark::State& state) {
    if (!ready(state)) {
        return;
    }
    for (auto _ : state) {
        Display* display = XOpenDisplay(nullptr);
        benchmark::DoNotOptimize(display);
        XCloseDisplay(display);
    }
}
BENCHMARK(openAndCloseAConnection);

} // namespace

BENCHMARK_MAIN();
