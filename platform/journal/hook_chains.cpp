// The two journal hook chains. Every chain keeps its hooks newest first; a handle carries an id that
// only grows, so the hook after a given one is the newest older one still installed, even when the
// given one has just removed itself (a hook that unhooks itself and then passes the call on reaches
// the right successor, and one installed from inside a call goes in front, not after the caller).
#include <qvplatform/journal.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

struct Hook {
    uintptr_t id;
    HOOKPROC proc;
};

struct ChainState {
    std::vector<Hook> record;   // newest first
    std::vector<Hook> playback; // newest first
    uintptr_t lastId = 0;
    // The innermost record dispatch in progress was passed on past the last hook.
    bool recordReachedSystem = false;
    bool stoppingSafely = false;
    std::size_t playbackTaken = 0; // HC_SKIP calls since the playback chain last became non-empty
    qv::journal::SafeStopHandler safeStopHandler = nullptr;
    qv::journal::NoticeHandler noticeHandler = nullptr;
};

ChainState& state() {
    static ChainState chains;
    return chains;
}

// The handle keeps the hook type in its lowest bit.
HHOOK handleFor(uintptr_t id, int hookType) {
    return reinterpret_cast<HHOOK>((id << 1) | static_cast<uintptr_t>(hookType));
}
uintptr_t idOf(HHOOK hook) {
    return reinterpret_cast<uintptr_t>(hook) >> 1;
}
int typeOf(HHOOK hook) {
    return static_cast<int>(reinterpret_cast<uintptr_t>(hook) & 1u);
}

std::vector<Hook>& chainFor(int hookType) {
    return hookType == WH_JOURNALRECORD ? state().record : state().playback;
}

// The newest hook older than id (ids grow, chains are newest first); nullptr at the end of the chain.
const Hook* hookAfter(const std::vector<Hook>& chain, uintptr_t id) {
    for (const Hook& hook : chain) {
        if (hook.id < id) {
            return &hook;
        }
    }
    return nullptr;
}

void chainChanged(int hookType, bool active) {
    auto& backend = qv::journal::current();
    if (hookType == WH_JOURNALRECORD) {
        backend.recordingChanged(active);
    } else {
        backend.playbackChanged(active);
    }
}

} // namespace

HHOOK SetWindowsHookEx(int hookType, HOOKPROC proc, HINSTANCE, HTASK) {
    if ((hookType != WH_JOURNALRECORD && hookType != WH_JOURNALPLAYBACK) || proc == nullptr) {
        return nullptr;
    }
    // Without a way to capture or inject, a journal hook would never be called: refuse it so the
    // caller can say so instead of waiting for ever.
    if (qv::journal::current().unavailableReason() != nullptr) {
        return nullptr;
    }
    auto& chain = chainFor(hookType);
    const uintptr_t id = ++state().lastId;
    chain.insert(chain.begin(), Hook{id, proc});
    if (chain.size() == 1) {
        if (hookType == WH_JOURNALPLAYBACK) {
            state().playbackTaken = 0;
        }
        chainChanged(hookType, true);
        // A record hook that nothing feeds would look like a recording while it captures nothing.
        if (hookType == WH_JOURNALRECORD && !qv::journal::current().capturing()) {
            chain.erase(chain.begin());
            chainChanged(hookType, false);
            return nullptr;
        }
    }
    return handleFor(id, hookType);
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    if (hook == nullptr) {
        return FALSE;
    }
    const int hookType = typeOf(hook);
    auto& chain = chainFor(hookType);
    const uintptr_t id = idOf(hook);
    for (auto it = chain.begin(); it != chain.end(); ++it) {
        if (it->id == id) {
            chain.erase(it);
            if (chain.empty()) {
                chainChanged(hookType, false);
            }
            return TRUE;
        }
    }
    return FALSE;
}

int32_t CallNextHookEx(HHOOK hook, int16_t code, uint16_t wParam, EVENTMSG* event) {
    if (hook == nullptr) {
        return 0;
    }
    const int hookType = typeOf(hook);
    // A safe stop tells every playback hook itself; passing its notice on would tell some twice.
    if (hookType == WH_JOURNALPLAYBACK && state().stoppingSafely) {
        return 0;
    }
    const Hook* next = hookAfter(chainFor(hookType), idOf(hook));
    if (next == nullptr) {
        if (hookType == WH_JOURNALRECORD) {
            state().recordReachedSystem = true;
        }
        return 0;
    }
    return next->proc(code, wParam, event);
}

void WaitAndDispatchMessages() {
    qv::journal::current().waitAndDispatch();
}

namespace qv::journal {

bool dispatchRecord(const EVENTMSG& event) {
    auto& chain = state().record;
    if (chain.empty()) {
        return true;
    }
    const bool outer = state().recordReachedSystem;
    state().recordReachedSystem = false;
    EVENTMSG copy = event;
    const HOOKPROC first = chain.front().proc;
    first(HC_ACTION, 0, &copy);
    const bool reached = state().recordReachedSystem;
    state().recordReachedSystem = outer;
    return reached;
}

int32_t callPlayback(int16_t code, EVENTMSG* event) {
    auto& chain = state().playback;
    if (chain.empty()) {
        return 0;
    }
    if (code == HC_SKIP) {
        ++state().playbackTaken;
    }
    const HOOKPROC first = chain.front().proc;
    return first(code, 0, event);
}

std::size_t playbackEventsTaken() {
    return state().playbackTaken;
}

bool recordHookInstalled() {
    return !state().record.empty();
}

bool playbackHookInstalled() {
    return !state().playback.empty();
}

void safeStop() {
    auto& chain = state().playback;
    const std::vector<Hook> stopping = chain;
    const bool outer = state().stoppingSafely;
    state().stoppingSafely = true;
    for (const Hook& hook : stopping) {
        EVENTMSG event{};
        hook.proc(HC_SYSMODALOFF, 0, &event);
        UnhookWindowsHookEx(handleFor(hook.id, WH_JOURNALPLAYBACK));
    }
    state().stoppingSafely = outer;
    if (state().safeStopHandler != nullptr) {
        state().safeStopHandler();
    }
}

void setSafeStopHandler(SafeStopHandler handler) {
    state().safeStopHandler = handler;
}

void setNoticeHandler(NoticeHandler handler) {
    state().noticeHandler = handler;
}

void notify(const char* text) {
    if (state().noticeHandler != nullptr) {
        state().noticeHandler(text);
    }
}

} // namespace qv::journal
