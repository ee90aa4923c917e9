// RECORDFUNC: the journal record hook. Every keyboard and mouse event the system takes from the input
// queue is appended to the event list until F12 ends the recording.
#include "engine_state.h"
#include "status_text.h"

#include <messages.h>
#include <qvhooks.h>
#include <qvplatform/gdi.h>
#include <qvplatform/journal.h>

using qv::hooks::engine;

namespace {

bool isKeyboardMessage(uint16_t message) {
    return message >= WM_KEYDOWN && message <= WM_KEYLAST;
}

bool isMouseMessage(uint16_t message) {
    return message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK;
}

// Which kinds of event are recorded follows the last REFRESHFLAGS; anything else is always kept.
bool recorded(uint16_t message) {
    const auto& state = engine();
    return !(isKeyboardMessage(message) && !state.recordKeyboard) && !(isMouseMessage(message) && !state.recordMouse);
}

// F12 pressed alone ends a recording; with Alt held the system reports WM_SYSKEYDOWN, which does not.
bool isStopKey(const EVENTMSG& event) {
    return event.message == WM_KEYDOWN && (event.paramL & 0xFF) == VK_F12;
}

void endRecording() {
    SendMessage(engine().mainWindow, WM_COMMAND, ID_RECORD_END, 0);
}

} // namespace

int32_t RECORDFUNC(int16_t code, uint16_t wParam, EVENTMSG* event) {
    auto& state = engine();
    PRINTMSG(STATUS_ACTIVITY, "Record");
    if (code < 0 || !event) {
        return CallNextHookEx(state.hooks[HOOK_RECORD].handle, code, wParam, event);
    }
    if (state.playing()) {
        PRINTMSG(STATUS_ERROR, "Skipping Recording during Playback");
        return 0;
    }
    // The stop key is tested before the filters, so F12 ends a recording of neither kind too.
    if (isStopKey(*event)) {
        INSTALLFILTER(HOOK_RECORD, 0);
        PRINTMSG(STATUS_PROGRESS, "Recording Stopped!");
        endRecording();
        return 0;
    }
    if (!recorded(event->message)) {
        return 0;
    }
    // A fresh list starts at its first event's own time, as it does once saved and loaded. The tick
    // count when the event reached the hook would be later by the backend's delivery delay, and every
    // gap within that delay would be played as none.
    const EventRecord record{event->message, event->paramL, event->paramH, event->time};
    if (!state.append(record)) {
        INSTALLFILTER(HOOK_RECORD, 0);
        PRINTMSG(STATUS_ERROR, "No Memory Available");
        endRecording();
        return 0;
    }
    qv::hooks::printEventStatus(record);
    PRINTMSG(STATUS_PROGRESS, "PRESS F12 To Stop Recording");
    return 0;
}
