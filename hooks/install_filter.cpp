// INSTALLFILTER: installs and removes the journal record and playback hooks for all tasks.
#include "install_filter.h"

#include "engine_state.h"

#include <qvhooks.h>
#include <qvplatform/journal.h>

using qv::hooks::engine;
using qv::hooks::HookSlot;
using qv::hooks::kHookSlots;

namespace {

// Only the journal slots have a procedure; the other ids, and ids outside the table, name nothing
// that could be installed.
HookSlot* installableSlot(int16_t hookId) {
    if (hookId < 0 || hookId >= kHookSlots) {
        return nullptr;
    }
    HookSlot& slot = engine().hooks[hookId];
    return slot.procedure ? &slot : nullptr;
}

void clearEventLines() {
    PRINTMSG(STATUS_TIME, "");
    PRINTMSG(STATUS_MESSAGE, "");
    PRINTMSG(STATUS_PROGRESS, "");
}

// The panel after a removal: "Off", and the whole window repainted.
void showRemoved(HookSlot& slot) {
    slot.active = false;
    PRINTMSG(STATUS_ACTIVITY, "Off");
    engine().panel.repaintWindow();
}

} // namespace

namespace qv::hooks {

void forgetRemovedHook(int16_t hookId) {
    if (HookSlot* slot = installableSlot(hookId); slot && slot->active) {
        clearEventLines();
        showRemoved(*slot);
    }
}

} // namespace qv::hooks

int16_t INSTALLFILTER(int16_t hookId, int16_t install) {
    auto& state = engine();
    if (!state.initialised) {
        PRINTMSG(STATUS_ERROR, "No initialization called!");
        return -1;
    }
    HookSlot* slot = installableSlot(hookId);
    if (!slot) {
        return 0;
    }
    clearEventLines();
    if (!install) {
        // A slot that is not installed keeps no live handle: unhooking it could remove someone else's.
        if (slot->active) {
            UnhookWindowsHookEx(slot->handle);
        }
        showRemoved(*slot);
        return 0;
    }
    if (const char* reason = qv::journal::current().unavailableReason()) {
        PRINTMSG(STATUS_ERROR, reason);
        return -1;
    }
    // A second install would chain the procedure twice and play every event twice.
    if (!slot->active) {
        // A playback resumed after a pause first presses again what it held.
        if (hookId == HOOK_PLAYBACK && state.hasCursor()) {
            state.held.resume();
        }
        slot->handle = SetWindowsHookEx(slot->type, slot->procedure, state.instance, nullptr);
        // A recording that could not start must not look on; the journal has said why on line 4.
        if (!slot->handle) {
            return -1;
        }
        slot->active = true;
    }
    PRINTMSG(STATUS_ACTIVITY, "On");
    return 0;
}
