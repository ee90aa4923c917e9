#pragma once
// The one state of the hooks engine, shared by every export and hook procedure (all run on the one
// thread, one at a time).
//
// The list: head is the first event of list(), tail its last. Starting a playback sets the play cursor
// to head and forgets the tail, so the next append begins a new list; the played list stays readable
// through the cursor until the cursor leaves it.
#include "event_list.h"
#include "held_input.h"
#include "status_lines.h"
#include "status_panel.h"

#include <event_record.h>
#include <messages.h>
#include <qvplatform/types.h>

#include <cstddef>
#include <cstdint>
#include <span>

namespace qv::hooks {

struct HookSlot {
    int type;           // WH_...
    HOOKPROC procedure; // nullptr: this slot is never installed
    HHOOK handle;       // as SetWindowsHookEx returned it
    bool active;
};

inline constexpr int kHookSlots = 9;

class EngineState {
public:
    HINSTANCE instance = nullptr; // set by LIBMAIN
    HWND mainWindow = nullptr;    // set by INITHOOKSDLL; receives the notifications, holds the panel
    bool initialised = false;     // set by INITHOOKSDLL, never cleared

    uint32_t timeBase = 0;      // time of the first event of the list
    int32_t timeOffset = 0;     // playback: tick count at its start minus the time base
    uint16_t fetchCounter = 0;  // playback: HC_GETNEXT calls for the current event
    uint32_t scheduleStart = 0; // playback: the recorded time its schedule counts from
    double speed = 1.0;         // playback: recorded gaps are divided by it (QVHOOKSPLAYSPEED)

    bool fastPlay = false;      // OPT_PLAY_FAST
    bool recordKeyboard = true; // OPT_RECORD_KEYBOARD
    bool recordMouse = true;    // OPT_RECORD_MOUSE

    HookSlot hooks[kHookSlots];
    HeldInput held; // playback: what it holds down, pressed again after a pause
    StatusLines status;
    StatusPanel panel;

    EngineState();

    bool playing() const { return hooks[HOOK_PLAYBACK].active; }
    bool recording() const { return hooks[HOOK_RECORD].active; }

    // The list from head to tail (or to its last event, once a playback has forgotten the tail).
    const EventList& list() const { return m_list; }
    bool listEmpty() const { return m_list.empty(); }

    // Appends one event after the tail; the first event of a new list sets the time base to its own time.
    // False when no memory is left (nothing changed).
    bool append(const EventRecord& event);
    // Appends loaded events in order; returns how many fit.
    std::size_t appendLoaded(std::span<const StoredEvent> events);
    // The same for up to count events that fill writes straight into the list (EventList::appendFilled).
    template <typename Fill> std::size_t appendLoaded(std::size_t count, Fill&& fill) {
        count = std::min(count, room());
        if (count == 0) {
            return 0;
        }
        if (!startsNewList()) {
            return m_list.appendFilled(count, fill);
        }
        // The new list is built aside, so a failed allocation leaves the old head in place.
        EventList fresh;
        const std::size_t appended = fresh.appendFilled(count, fill);
        if (appended > 0) {
            const uint32_t firstTime = fresh[0].time;
            replaceList(std::move(fresh), firstTime);
        }
        return appended;
    }
    // How many more events may be appended before memory runs out (an estimate for refusing absurd
    // files up front).
    std::size_t room() const;

    // Releases every event; head, tail and play cursor become null.
    void deleteList();

    // Play cursor.
    bool hasCursor() const { return m_cursorList != nullptr; }
    // cursor := head; tail := null. Needs a non-empty list.
    void startPlayback();
    EventRecord cursorEvent() const { return (*m_cursorList)[m_cursor]; }
    bool cursorAtLast() const { return m_cursor + 1 == m_cursorList->size(); }
    // Moves to the next event; needs !cursorAtLast().
    void advanceCursor() { ++m_cursor; }
    void clearCursor();

    // Tests: appends fail once the list holds limit events, as when memory runs out.
    void setEventLimit(std::size_t limit) { m_eventLimit = limit; }

private:
    // A new list begins when the list is empty or a playback forgot the tail.
    bool startsNewList() const;
    // fresh becomes the list; its first event sets the time base by rule.
    void replaceList(EventList&& fresh, uint32_t firstTime);

    EventList m_list;
    EventList m_playedList; // the list the cursor walks after a new list replaced it
    bool m_tailForgotten = false;
    const EventList* m_cursorList = nullptr;
    std::size_t m_cursor = 0;
    std::size_t m_eventLimit = SIZE_MAX;
};

// The engine.
EngineState& engine();
// Tests: returns the engine to its state at load (the instance handle is kept); deletes the panel font.
void resetEngine();

} // namespace qv::hooks
