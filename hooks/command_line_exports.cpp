// The exports the command line plays and reports with: QVHOOKSPLAYSPEED and QVHOOKSLISTSPAN.
#include "engine_state.h"

#include <qvhooks.h>

using qv::hooks::engine;

int16_t QVHOOKSPLAYSPEED(double speed) {
    // Zero, negative or not a number would stop time or run it backwards.
    if (!(speed > 0.0)) {
        return 0;
    }
    engine().speed = speed;
    return 1;
}

int16_t QVHOOKSLISTSPAN(uint32_t* events, uint32_t* milliseconds) {
    const auto& list = engine().list();
    if (list.empty()) {
        *events = 0;
        *milliseconds = 0;
        return 0;
    }
    *events = static_cast<uint32_t>(list.size());
    *milliseconds = list.back().time - list[0].time;
    return 1;
}
