#include <qvplatform/journal.h>
#include <qvplatform/tick.h>

#include <ctime>

uint32_t GetTickCount() {
    auto& backend = qv::journal::current();
    if (backend.hasOwnClock()) {
        return backend.now();
    }
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000u +
                                 static_cast<uint64_t>(now.tv_nsec) / 1000000u);
}
