#include "app/window_wait.h"

#include <qvplatform/event_loop.h>
#include <qvplatform/journal.h>

#include <memory>
#include <optional>

namespace {

constexpr int kLookEveryMs = 100;

WindowWaitGuardMaker s_guardMaker = nullptr;

} // namespace

void SetWindowWaitGuard(WindowWaitGuardMaker maker) {
    s_guardMaker = maker;
}

WindowWait WaitForWindowOrF12(const std::function<HWND()>& find) {
    qv::loop::Loop& loop = qv::loop::running();
    const std::unique_ptr<qv::loop::NestedRun> wait = loop.makeNestedRun();
    std::optional<WindowWaitEnd> ended;
    const std::function<void(WindowWaitEnd)> finish = [&](WindowWaitEnd end) {
        if (!ended) {
            ended = end;
        }
        wait->quit();
    };
    const std::unique_ptr<WindowWaitGuard> guard = s_guardMaker ? s_guardMaker(finish) : nullptr;
    const qv::journal::StopKeyWatch stopKey([&finish] { finish(WindowWaitEnd::Stopped); });
    HWND found = nullptr;
    const std::unique_ptr<qv::loop::Timer> look =
        loop.makeTimer(qv::loop::Repeat::Always, qv::loop::Precision::Coarse, [&] {
            found = find();
            if (found) {
                finish(WindowWaitEnd::Found);
            }
        });
    look->start(kLookEveryMs);
    found = find();
    if (found) {
        finish(WindowWaitEnd::Found);
    } else {
        wait->exec();
    }
    const WindowWaitEnd end = ended.value_or(WindowWaitEnd::Stopped);
    return {end == WindowWaitEnd::Found ? found : nullptr, end};
}
