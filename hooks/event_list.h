#pragma once
// The events of one list, in the order they were appended. Records are kept in the 10-byte form they
// have on file, packed into blocks of kEventsPerBlock, so appending costs no allocation per event and
// a list is written or read with a few large copies.
#include <event_record.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <vector>

namespace qv::hooks {

#pragma pack(push, 1)
struct StoredEvent {
    uint16_t message;
    uint16_t paramL;
    uint16_t paramH;
    uint32_t time;
};
#pragma pack(pop)
static_assert(sizeof(StoredEvent) == kEventFileRecordSize);

inline StoredEvent toStored(const EventRecord& event) {
    return {event.message, event.paramL, event.paramH, event.time};
}
inline EventRecord toRecord(const StoredEvent& event) {
    return {event.message, event.paramL, event.paramH, event.time};
}

// A fill of EventList::appendFilled that copies from events, consuming them.
inline auto copyingFrom(std::span<const StoredEvent>& events) {
    return [&events](StoredEvent* destination, std::size_t count) {
        std::memcpy(destination, events.data(), count * sizeof(StoredEvent));
        events = events.subspan(count);
        return count;
    };
}

class EventList {
public:
    static constexpr std::size_t kEventsPerBlock = 4096;

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    // By value: the stored fields are packed and must not be bound to references.
    EventRecord operator[](std::size_t index) const {
        return toRecord(m_blocks[index / kEventsPerBlock]->events[index % kEventsPerBlock]);
    }
    EventRecord back() const { return (*this)[m_size - 1]; }

    // Appends at the end in constant time; false when no memory is left (the list is unchanged).
    bool append(const StoredEvent& event);
    // Appends events in order; returns how many fit before memory ran out.
    std::size_t append(std::span<const StoredEvent> events);
    // Appends up to count events written straight into the list's storage by fill(events, max), which
    // returns how many it wrote (fewer ends the appending). Returns how many were appended.
    template <typename Fill> std::size_t appendFilled(std::size_t count, Fill&& fill) {
        std::size_t done = 0;
        while (done < count && makeRoom()) {
            const std::size_t slot = m_size % kEventsPerBlock;
            const std::size_t room = std::min(kEventsPerBlock - slot, count - done);
            const std::size_t written = fill(&m_blocks[m_size / kEventsPerBlock]->events[slot], room);
            m_size += written;
            done += written;
            if (written < room) {
                break;
            }
        }
        return done;
    }
    // Releases every record.
    void clear();

    // Calls visit with each run of consecutive events, first to last.
    template <typename Visit> bool forEachRun(Visit&& visit) const {
        for (std::size_t first = 0; first < m_size; first += kEventsPerBlock) {
            const std::size_t count = std::min(kEventsPerBlock, m_size - first);
            if (!visit(std::span<const StoredEvent>(m_blocks[first / kEventsPerBlock]->events, count))) {
                return false;
            }
        }
        return true;
    }

private:
    struct Block {
        StoredEvent events[kEventsPerBlock];
    };
    // Room for at least one more event at the end; false when no memory is left.
    bool makeRoom();

    std::vector<std::unique_ptr<Block>> m_blocks;
    std::size_t m_size = 0;
};

} // namespace qv::hooks
