#pragma once
// Readable EventRecord values in test failure messages.
#include <event_record.h>

#include <ostream>

inline void PrintTo(const EventRecord& event, std::ostream* out) {
    *out << "{" << event.message << ", " << event.paramL << ", " << event.paramH << ", " << event.time << "}";
}
