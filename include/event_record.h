#pragma once
// One event of the event list: the journal message record of the system (message, paramL, paramH, time).
#include <cstddef>
#include <cstdint>

struct EventRecord {
    uint16_t message; // keyboard 256-264, mouse 512-521, or EXTRA_EVENT
    uint16_t paramL;  // keys: virtual-key code | scan code << 8; mouse: x; extra event: its kind
    uint16_t paramH;  // keys: bit 15 set for an extended key; mouse: y
    uint32_t time;    // tick count in milliseconds; extra event: the number naming its file

    bool operator==(const EventRecord&) const = default;
};

// On file an event is these four fields, little-endian, without padding.
inline constexpr std::size_t kEventFileRecordSize = 10;
