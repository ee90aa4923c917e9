// The thread's event loop in place, and the timed nested run the waits use.
#include <qvplatform/event_loop.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <utility>

namespace qv::loop {
namespace {

Loop* s_current = nullptr;

// The toolkit's single-shot timers are precise below two seconds; the waits keep that.
constexpr uint32_t kPreciseBelowMs = 2000;

} // namespace

Loop* current() {
    return s_current;
}

Loop& running() {
    if (s_current == nullptr) {
        std::fputs("quorvex: no event loop is running\n", stderr);
        std::abort();
    }
    return *s_current;
}

Loop* install(Loop* loop) {
    return std::exchange(s_current, loop);
}

void runFor(uint32_t milliseconds, unsigned flags) {
    if (s_current == nullptr) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    const std::unique_ptr<NestedRun> run = s_current->makeNestedRun();
    const std::unique_ptr<Timer> end = s_current->makeTimer(
        Repeat::Once, milliseconds < kPreciseBelowMs ? Precision::Precise : Precision::Coarse, [&run] { run->quit(); });
    end->start(static_cast<int>(milliseconds));
    run->exec(flags);
}

} // namespace qv::loop
