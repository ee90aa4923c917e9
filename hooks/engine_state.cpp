#include "engine_state.h"

#include <qvhooks.h>

#include <unistd.h>

#include <cstring>
#include <utility>

namespace qv::hooks {

EngineState::EngineState()
    : hooks{
          {WH_CALLWNDPROC, nullptr, nullptr, false},
          {WH_CBT, nullptr, nullptr, false},
          {WH_GETMESSAGE, nullptr, nullptr, false},
          {WH_JOURNALPLAYBACK, &PLAYBACKFUNC, nullptr, false},
          {WH_JOURNALRECORD, &RECORDFUNC, nullptr, false},
          {WH_KEYBOARD, nullptr, nullptr, false},
          {WH_MOUSE, nullptr, nullptr, false},
          {WH_MSGFILTER, nullptr, nullptr, false},
          {WH_SYSMSGFILTER, nullptr, nullptr, false},
      } {}

bool EngineState::startsNewList() const {
    return m_list.empty() || m_tailForgotten;
}

void EngineState::replaceList(EventList&& fresh, uint32_t firstTime) {
    if (m_cursorList == &m_list) {
        // The cursor still walks the old list: keep it readable until the cursor leaves it.
        m_playedList = std::move(m_list);
        m_cursorList = &m_playedList;
    }
    m_list = std::move(fresh);
    m_tailForgotten = false;
    timeBase = firstTime;
}

bool EngineState::append(const EventRecord& event) {
    if (room() == 0) {
        return false;
    }
    if (!startsNewList()) {
        return m_list.append(toStored(event));
    }
    // The new list is built aside, so a failed allocation leaves the old head in place.
    EventList fresh;
    if (!fresh.append(toStored(event))) {
        return false;
    }
    replaceList(std::move(fresh), event.time);
    return true;
}

std::size_t EngineState::appendLoaded(std::span<const StoredEvent> events) {
    return appendLoaded(events.size(), copyingFrom(events));
}

std::size_t EngineState::room() const {
    static const std::size_t physicalEvents = static_cast<std::size_t>(sysconf(_SC_PHYS_PAGES)) *
                                              static_cast<std::size_t>(sysconf(_SC_PAGESIZE)) / sizeof(StoredEvent);
    const std::size_t limit = std::min(m_eventLimit, physicalEvents);
    const std::size_t held = m_list.size() + m_playedList.size();
    return held < limit ? limit - held : 0;
}

void EngineState::deleteList() {
    clearCursor();
    m_list.clear();
    m_tailForgotten = false;
}

void EngineState::startPlayback() {
    m_playedList.clear();
    m_cursorList = &m_list;
    m_cursor = 0;
    m_tailForgotten = true;
    held.clear();
}

void EngineState::clearCursor() {
    held.clear();
    m_cursorList = nullptr;
    m_cursor = 0;
    m_playedList.clear();
}

EngineState& engine() {
    static EngineState state;
    return state;
}

void resetEngine() {
    EngineState& state = engine();
    const HINSTANCE instance = state.instance;
    state.panel.deleteFont();
    state = EngineState();
    state.instance = instance;
}

} // namespace qv::hooks
