#include "app/key_release_wait.h"

#include <qvplatform/event_loop.h>
#include <qvplatform/keyboard.h>

#include <chrono>

namespace {

constexpr int kLookEveryMs = 10;

} // namespace

bool WaitForKeysReleased(DWORD timeoutMs) {
    if (qv::keyboard::heldKeys().empty()) {
        return true;
    }
    qv::loop::Loop& loop = qv::loop::running();
    const std::unique_ptr<qv::loop::NestedRun> wait = loop.makeNestedRun();
    const auto started = std::chrono::steady_clock::now();
    const std::unique_ptr<qv::loop::Timer> look =
        loop.makeTimer(qv::loop::Repeat::Always, qv::loop::Precision::Coarse, [&] {
            if (qv::keyboard::heldKeys().empty() ||
                std::chrono::steady_clock::now() - started >= std::chrono::milliseconds(timeoutMs)) {
                wait->quit();
            }
        });
    look->start(kLookEveryMs);
    wait->exec();
    const std::vector<qv::keyboard::PhysicalKey> held = qv::keyboard::heldKeys();
    for (const qv::keyboard::PhysicalKey& key : held) {
        keybd_event(key.vk, key.scan, KEYEVENTF_KEYUP | (key.extended ? KEYEVENTF_EXTENDEDKEY : 0), 0);
    }
    return held.empty();
}
