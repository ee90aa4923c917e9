// Throughput of the journal hooks on the in-memory backend, status panel drawing included: events
// recorded per second, and events played per second fast and at the recorded pace (the virtual clock
// takes no real time to wait, so this is the hooks' own cost per event).
#include <engine_state.h>
#include <macro_options.h>
#include <messages.h>
#include <qvhooks.h>
#include <qvplatform/gdi.h>
#include <qvplatform/journal_memory.h>

#include <benchmark/benchmark.h>

#include <QApplication>

#include <cstdlib>
#include <vector>

namespace {

constexpr std::size_t kBatch = 10000;

// A main window holding the panel, as the program's: its paint draws the panel.
class Engine {
public:
    explicit Engine(uint16_t flags) {
        qv::hooks::resetEngine();
        m_window = qv::gdi::createPlainWindow("Quorvex", 480, 320);
        qv::gdi::setWindowProcedure(m_window, [](HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_PAINT) {
                PAINTSTRUCT paint{};
                BeginPaint(window, &paint);
                PAINTHOOKSDLL(0);
                EndPaint(window, &paint);
                return LRESULT{0};
            }
            return DefWindowProc(window, message, wParam, lParam);
        });
        INITHOOKSDLL(m_window);
        MacroOptions options{};
        options.flags = flags;
        REFRESHFLAGS(&options);
    }
    ~Engine() {
        qv::hooks::resetEngine();
        DestroyWindow(m_window);
    }
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    qv::journal::MemoryBackend backend{1000};

private:
    HWND m_window = nullptr;
};

// Key presses and releases and mouse moves, 5 ms apart.
std::vector<EVENTMSG> typing(std::size_t count) {
    std::vector<EVENTMSG> events;
    for (std::size_t i = 0; i < count; ++i) {
        const auto time = static_cast<uint32_t>(1000 + 5 * i);
        switch (i % 3) {
        case 0:
            events.push_back({WM_KEYDOWN, 0x1E41, 0, time});
            break;
        case 1:
            events.push_back({WM_KEYUP, 0x1E41, 0, time});
            break;
        default:
            events.push_back({WM_MOUSEMOVE, static_cast<uint16_t>(i % 1280), static_cast<uint16_t>(i % 1024), time});
            break;
        }
    }
    return events;
}

void BM_Record(benchmark::State& state) {
    Engine engine(kDefaultMacroFlags);
    const std::vector<EVENTMSG> events = typing(kBatch);
    for (auto _ : state) {
        state.PauseTiming();
        DELETEMSG();
        INSTALLFILTER(HOOK_RECORD, 1);
        state.ResumeTiming();
        for (const EVENTMSG& event : events) {
            engine.backend.advance(5);
            engine.backend.feed(event);
        }
        state.PauseTiming();
        INSTALLFILTER(HOOK_RECORD, 0);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kBatch));
}
BENCHMARK(BM_Record)->Unit(benchmark::kMillisecond);

void play(benchmark::State& state, uint16_t flags) {
    Engine engine(flags);
    for (const EVENTMSG& event : typing(kBatch)) {
        qv::hooks::engine().append({event.message, event.paramL, event.paramH, event.time});
    }
    std::size_t played = 0;
    for (auto _ : state) {
        INSTALLFILTER(HOOK_PLAYBACK, 1);
        played += engine.backend.runPlayback();
        state.PauseTiming();
        engine.backend.clearDelivered();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(played));
}

void BM_PlayFast(benchmark::State& state) {
    play(state, kDefaultMacroFlags | OPT_PLAY_FAST);
}
BENCHMARK(BM_PlayFast)->Unit(benchmark::kMillisecond);

void BM_PlayAtRecordedPace(benchmark::State& state) {
    play(state, kDefaultMacroFlags & ~OPT_PLAY_FAST);
}
BENCHMARK(BM_PlayAtRecordedPace)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
