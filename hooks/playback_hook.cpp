// PLAYBACKFUNC: the journal playback hook. The system asks it for the current event (HC_GETNEXT) and
// tells it when that event was taken (HC_SKIP); it walks the event list with the play cursor and keeps
// the recorded pace against one offset fixed when the playback starts and moved on only by the time the
// main window spends on extra events.
#include "engine_state.h"
#include "install_filter.h"
#include "status_text.h"

#include <messages.h>
#include <qvhooks.h>
#include <qvplatform/gdi.h>
#include <qvplatform/journal.h>
#include <qvplatform/tick.h>

#include <cmath>

using qv::hooks::engine;

namespace {

int32_t passOn(int16_t code, uint16_t wParam, EVENTMSG* event) {
    return CallNextHookEx(engine().hooks[HOOK_PLAYBACK].handle, code, wParam, event);
}

void endPlayback() {
    SendMessage(engine().mainWindow, WM_COMMAND, ID_PLAY_END, 0);
}

// A record's time with its distance from the schedule's start divided by the playback speed; at the
// normal speed, the record's own time.
uint32_t scaledTime(const qv::hooks::EngineState& state, uint32_t recorded) {
    if (state.speed == 1.0) {
        return recorded;
    }
    const auto distance = static_cast<int32_t>(recorded - state.scheduleStart);
    return state.scheduleStart + static_cast<uint32_t>(static_cast<int32_t>(std::lround(distance / state.speed)));
}

// Every record is due at its own time shifted by the offset of the playback's start; a record whose
// time has passed plays at once, and no later record is shifted by it. An extra event's time field
// names its file, not a moment: its record is handed over at once instead of holding the playback.
int32_t fetchCurrent(EVENTMSG& event) {
    auto& state = engine();
    const EventRecord record = state.cursorEvent();
    const uint32_t now = GetTickCount();
    event.message = record.message;
    event.paramL = record.paramL;
    event.paramH = record.paramH;
    const bool dueNow = state.fastPlay || record.message == EXTRA_EVENT;
    event.time = dueNow ? now : scaledTime(state, record.time) + static_cast<uint32_t>(state.timeOffset);
    qv::hooks::printFetchCount(state.fetchCounter);
    ++state.fetchCounter;
    const auto delay = static_cast<int32_t>(event.time - now);
    if (delay < 0) {
        event.time = now;
        return 0;
    }
    return delay;
}

// The system took the current event. An extra event the cursor moves onto goes to the main window,
// which may pause and resume the hook meanwhile; the record itself is handed over at the next fetch.
int32_t skipCurrent(uint16_t wParam, EVENTMSG* event) {
    auto& state = engine();
    state.fetchCounter = 1;
    if (state.cursorAtLast()) {
        PRINTMSG(STATUS_PROGRESS, "Done Recorded Events");
        state.clearCursor();
        INSTALLFILTER(HOOK_PLAYBACK, 0);
        endPlayback();
        return passOn(HC_SKIP, wParam, event);
    }
    state.advanceCursor();
    const EventRecord next = state.cursorEvent();
    if (next.message == EXTRA_EVENT) {
        // The time the user spends on the extra event (a message read until OK) is left out of the
        // schedule: the records after it keep their gaps instead of following all at once, so that a
        // recorded click still lands before the keys typed after it.
        const uint32_t sentAt = GetTickCount();
        SendMessage(state.mainWindow, WM_EXTRAEVENT, next.paramL, static_cast<LPARAM>(next.time));
        state.timeOffset += static_cast<int32_t>(GetTickCount() - sentAt);
        return 0;
    }
    return passOn(HC_SKIP, wParam, event);
}

// After a pause, what the playback held is handed over again, at once, before the cursor's record.
int32_t pressAgain(int16_t code, uint16_t wParam, EVENTMSG* event) {
    auto& held = engine().held;
    if (code == HC_GETNEXT && event) {
        const EventRecord press = held.next();
        *event = EVENTMSG{press.message, press.paramL, press.paramH, GetTickCount()};
        return 0;
    }
    if (code == HC_SKIP) {
        held.pressTaken();
    }
    return passOn(code, wParam, event);
}

// The time the schedule starts from: the time base, unless the list begins with extra events, whose
// time fields name files; then the first input record's own time, so it is due at once and the rest
// keep their gaps.
uint32_t scheduleStart(const qv::hooks::EngineState& state) {
    const auto& list = state.list();
    if (list.empty() || list[0].message != EXTRA_EVENT) {
        return state.timeBase;
    }
    for (std::size_t index = 1; index < list.size(); ++index) {
        if (list[index].message != EXTRA_EVENT) {
            return list[index].time;
        }
    }
    return state.timeBase;
}

} // namespace

int32_t PLAYBACKFUNC(int16_t code, uint16_t wParam, EVENTMSG* event) {
    auto& state = engine();
    PRINTMSG(STATUS_ACTIVITY, "Playback");
    if (code < 0) {
        return passOn(code, wParam, event);
    }
    // A safe stop: the system removes the hook by itself. The next Play starts again at the head, with
    // a fresh offset, and no end notification is sent (a looping macro would start over).
    if (code == HC_SYSMODALOFF) {
        state.clearCursor();
        qv::hooks::forgetRemovedHook(HOOK_PLAYBACK);
        return passOn(code, wParam, event);
    }
    if (state.listEmpty() || state.recording()) {
        INSTALLFILTER(HOOK_PLAYBACK, 0);
        PRINTMSG(STATUS_ERROR, "Error: No recorded Events to Playback or Record in Progress");
        endPlayback();
        return passOn(code, wParam, event);
    }
    if (!state.hasCursor()) {
        state.startPlayback();
        state.scheduleStart = scheduleStart(state);
        state.timeOffset = static_cast<int32_t>(GetTickCount() - state.scheduleStart);
        state.fetchCounter = 1;
    }
    if (state.held.pressing()) {
        return pressAgain(code, wParam, event);
    }
    if (code == HC_SKIP) {
        state.held.taken(state.cursorEvent());
        return skipCurrent(wParam, event);
    }
    if (code == HC_GETNEXT && event) {
        return fetchCurrent(*event);
    }
    return passOn(code, wParam, event);
}
