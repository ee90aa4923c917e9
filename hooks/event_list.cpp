#include "event_list.h"

#include <cstring>
#include <new>

namespace qv::hooks {

bool EventList::makeRoom() {
    if (m_size < m_blocks.size() * kEventsPerBlock) {
        return true;
    }
    try {
        m_blocks.reserve(m_blocks.size() + 1);
    } catch (const std::bad_alloc&) {
        return false;
    }
    // Block is a plain array: new without () leaves it uninitialised, as every slot is written before use.
    Block* block = new (std::nothrow) Block;
    if (!block) {
        return false;
    }
    m_blocks.emplace_back(block);
    return true;
}

bool EventList::append(const StoredEvent& event) {
    if (!makeRoom()) {
        return false;
    }
    m_blocks[m_size / kEventsPerBlock]->events[m_size % kEventsPerBlock] = event;
    ++m_size;
    return true;
}

std::size_t EventList::append(std::span<const StoredEvent> events) {
    return appendFilled(events.size(), copyingFrom(events));
}

void EventList::clear() {
    m_blocks.clear();
    m_blocks.shrink_to_fit();
    m_size = 0;
}

} // namespace qv::hooks
