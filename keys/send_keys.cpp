// SENDKEYS and its journal playback hook. A script sent while another one plays is parsed at once (its
// errors return at once) and played after it, in the order of the calls; every caller is held until its
// own script has been played.
#include "key_script_parser.h"
#include "keystroke_player.h"
#include "library_instance.h"

#include <qvkeys.h>
#include <qvplatform/journal.h>
#include <qvplatform/keyboard.h>
#include <qvplatform/tick.h>

#include <deque>

namespace qv::keys {
namespace {

struct Playback {
    HHOOK hook = nullptr; // non-zero while a playback goes on
    bool firstCall = false;
    KeystrokePlayer player;
    std::optional<KeyEvent> current;
    std::deque<std::vector<uint16_t>> waiting; // scripts to play after the current one, oldest first
    uint64_t started = 0;                      // scripts handed to the player so far
    uint64_t finished = 0;                     // of those, the ones played to their end or stopped
};

Playback& playback() {
    static Playback state;
    return state;
}

// Moves on to the next event, through the waiting scripts once the current one is played.
bool fetchNext(Playback& state) {
    for (;;) {
        state.current = state.player.next();
        if (state.current) {
            return true;
        }
        ++state.finished;
        if (state.waiting.empty()) {
            return false;
        }
        state.player.start(std::move(state.waiting.front()));
        state.waiting.pop_front();
        ++state.started;
    }
}

void removeHook(Playback& state) {
    UnhookWindowsHookEx(state.hook);
    state.hook = nullptr;
}

// A stop of the system's playback ends the current script and every waiting one.
void stopAll(Playback& state) {
    removeHook(state);
    state.started += state.waiting.size();
    state.waiting.clear();
    state.finished = state.started;
}

void fill(const KeyEvent& key, EVENTMSG& event) {
    if (key.systemKey) {
        event.message = uint16_t(key.up ? WM_SYSKEYUP : WM_SYSKEYDOWN);
    } else {
        event.message = uint16_t(key.up ? WM_KEYUP : WM_KEYDOWN);
    }
    if (key.virtualKey == kPacketKey) {
        event.paramL = kPacketKey;
        event.paramH = key.character;
    } else {
        event.paramL = uint16_t(key.virtualKey | (MapVirtualKey(key.virtualKey, 0) & 0xFF) << 8);
        event.paramH = 1;
    }
    event.time = GetTickCount();
}

} // namespace
} // namespace qv::keys

using namespace qv::keys;

namespace {

int32_t g_errorColumn = 0;

} // namespace

int32_t QVKEYSERRORCOLUMN(void) {
    return g_errorColumn;
}

int16_t SENDKEYS(const char* script) {
    qv::keyboard::refreshLayout();
    ParsedScript parsed = parseKeyScript(script ? script : "", VkKeyScan);
    g_errorColumn = static_cast<int32_t>(parsed.errorColumn);
    if (parsed.result != kSent) {
        return parsed.result;
    }
    Playback& state = playback();
    if (state.hook) {
        state.waiting.push_back(std::move(parsed.codes));
    } else {
        state.player.start(std::move(parsed.codes));
        state.current.reset();
        state.firstCall = true;
        state.hook = SetWindowsHookEx(WH_JOURNALPLAYBACK, JRNLPLAYBACKHOOK, libraryInstance(), nullptr);
        if (!state.hook) {
            return kCannotInstallHook;
        }
        ++state.started;
    }
    const uint64_t mine = state.started + state.waiting.size();
    while (state.finished < mine) {
        if (!qv::journal::playbackHookInstalled()) {
            // Removed without being told: nothing will play the rest.
            stopAll(state);
            break;
        }
        WaitAndDispatchMessages();
    }
    return kSent;
}

int32_t JRNLPLAYBACKHOOK(int16_t code, uint16_t wParam, EVENTMSG* event) {
    Playback& state = playback();
    if (state.firstCall) {
        state.firstCall = false;
        if (!fetchNext(state)) {
            const HHOOK hook = state.hook;
            removeHook(state);
            return CallNextHookEx(hook, code, wParam, event);
        }
    }
    switch (code) {
    case HC_GETNEXT:
        if (state.current && event) {
            fill(*state.current, *event);
        }
        return 0;
    case HC_SKIP:
        if (!fetchNext(state)) {
            removeHook(state);
        }
        return 0;
    case HC_SYSMODALOFF: {
        const HHOOK hook = state.hook;
        stopAll(state);
        return CallNextHookEx(hook, code, wParam, event);
    }
    default:
        return CallNextHookEx(state.hook, code, wParam, event);
    }
}
