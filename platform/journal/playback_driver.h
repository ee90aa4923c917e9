#pragma once
// The playback chain driven as the system drives it: HC_GETNEXT for the current event; a delay above 0
// is waited by the backend, which then asks again; delay 0 delivers the event, then HC_SKIP. A hook
// may remove itself or others, or install new ones, at any call: the chain is looked at afresh each time.
#include <qvplatform/journal.h>
#include <qvplatform/tick.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace qv::journal {

// Keyboard messages 256-264 and mouse messages 512-521 reach the system; anything else reaches nobody.
constexpr bool isInputMessage(uint16_t message) {
    return (message >= 256 && message <= 264) || (message >= 512 && message <= 521);
}

struct PlaybackPause {
    bool waiting = false; // true: ask again at dueTick; false: the chain is empty or the budget used up
    int32_t delay = 0;    // milliseconds the hook asked to wait
    uint32_t dueTick = 0; // the tick at which the delay is over
    std::size_t delivered = 0;
};

// Delivers up to budget events through deliver(const EVENTMSG&) and stops at the first wait. A deliver
// that returns a number may refuse an event for now: above 0 it is the milliseconds after which the same
// event is asked for again.
template <class Deliver> PlaybackPause drivePlayback(std::size_t budget, Deliver&& deliver) {
    PlaybackPause pause;
    while (pause.delivered < budget && playbackHookInstalled()) {
        EVENTMSG event{};
        const uint32_t before = GetTickCount();
        const int32_t delay = callPlayback(HC_GETNEXT, &event);
        if (!playbackHookInstalled()) {
            break;
        }
        if (delay > 0) {
            const uint32_t after = GetTickCount();
            // The hook's event time is its due time when it measured the delay on this clock.
            const uint32_t measuredAt = event.time - static_cast<uint32_t>(delay);
            pause.waiting = true;
            pause.delay = delay;
            pause.dueTick = measuredAt - before <= after - before ? event.time : before + static_cast<uint32_t>(delay);
            return pause;
        }
        if constexpr (std::is_void_v<std::invoke_result_t<Deliver&, const EVENTMSG&>>) {
            deliver(event);
        } else if (const uint32_t later = deliver(event); later > 0) {
            pause.waiting = true;
            pause.delay = static_cast<int32_t>(later);
            pause.dueTick = GetTickCount() + later;
            return pause;
        }
        ++pause.delivered;
        callPlayback(HC_SKIP, &event);
    }
    return pause;
}

} // namespace qv::journal
