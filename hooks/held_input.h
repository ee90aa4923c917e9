#pragma once
// What a playback holds down: the keys and mouse buttons it has pressed and not released, and where it
// last put the pointer. A pause of the playback (for an extra event) lets all of it go, so that the
// user's keyboard and mouse are theirs meanwhile; on resume the same presses are handed to the system
// again before the playback goes on, so that a Shift or a drag held across the pause still holds.
#include <event_record.h>

#include <cstddef>
#include <vector>

namespace qv::hooks {

class HeldInput {
public:
    // The system took this event of the list.
    void taken(const EventRecord& event);
    // The playback resumes after a pause: the presses of what it holds wait to be handed over.
    void resume();
    // Presses wait; next() is the first of them, pressTaken() drops it once the system took it.
    bool pressing() const { return m_nextPress < m_presses.size(); }
    EventRecord next() const { return m_presses[m_nextPress]; }
    void pressTaken() { ++m_nextPress; }
    // A playback starts or ends: nothing is held.
    void clear();

private:
    std::vector<EventRecord> m_keys;    // the press of each key held, in the order they went down
    std::vector<uint16_t> m_buttons;    // the down message of each button held
    EventRecord m_pointer{};            // the last mouse event
    std::vector<EventRecord> m_presses; // what resume() hands over again
    std::size_t m_nextPress = 0;
};

} // namespace qv::hooks
