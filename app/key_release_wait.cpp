#include "app/key_release_wait.h"

#include <qvplatform/keyboard.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

bool WaitForKeysReleased(DWORD timeoutMs) {
    if (qv::keyboard::heldKeys().empty()) {
        return true;
    }
    QEventLoop loop;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (qv::keyboard::heldKeys().empty() || elapsed.elapsed() >= static_cast<qint64>(timeoutMs)) {
            loop.quit();
        }
    });
    poll.start(10);
    loop.exec();
    const std::vector<qv::keyboard::PhysicalKey> held = qv::keyboard::heldKeys();
    for (const qv::keyboard::PhysicalKey& key : held) {
        keybd_event(key.vk, key.scan, KEYEVENTF_KEYUP | (key.extended ? KEYEVENTF_EXTENDEDKEY : 0), 0);
    }
    return held.empty();
}
