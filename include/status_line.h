#pragma once
// The five lines of the status panel, as PRINTMSG and QVHOOKSLINETEXT number them.
#include <cstdint>

inline constexpr int16_t STATUS_ACTIVITY = 0; // what runs or was asked for: "On", "Playback", "Load:..."
inline constexpr int16_t STATUS_TIME = 1;     // the time of the event at hand, or a position reached
inline constexpr int16_t STATUS_MESSAGE = 2;  // the name of that event's message
inline constexpr int16_t STATUS_PROGRESS = 3; // counts, results, the file or window concerned
inline constexpr int16_t STATUS_ERROR = 4;    // what went wrong, in red
inline constexpr int16_t STATUS_LINES = 5;
