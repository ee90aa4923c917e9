// The exports that only manage the engine state: DELETEMSG, REFRESHFLAGS, STOPQVHOOKS.
#include "engine_state.h"

#include <qvhooks.h>
#include <qvplatform/gdi.h>

using qv::hooks::engine;

int16_t DELETEMSG(void) {
    PRINTMSG(STATUS_ACTIVITY, "Delete");
    PRINTMSG(STATUS_TIME, "");
    PRINTMSG(STATUS_MESSAGE, "");
    PRINTMSG(STATUS_ERROR, "");
    auto& state = engine();
    if (state.listEmpty() || state.recording()) {
        PRINTMSG(STATUS_PROGRESS, "No event!");
        return 0;
    }
    state.deleteList();
    PRINTMSG(STATUS_PROGRESS, "Message list deleted!");
    return 0;
}

uint16_t REFRESHFLAGS(MacroOptions* options) {
    auto& state = engine();
    state.fastPlay = (options->flags & OPT_PLAY_FAST) != 0;
    state.recordKeyboard = (options->flags & OPT_RECORD_KEYBOARD) != 0;
    state.recordMouse = (options->flags & OPT_RECORD_MOUSE) != 0;
    return options->flags;
}

void STOPQVHOOKS(int16_t) {
    MessageBeep(0);
}
