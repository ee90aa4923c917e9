#pragma once
// The one line a playback from a terminal shows while it runs.
#include <cstddef>
#include <cstdint>
#include <string>

struct PlayProgress {
    uint32_t eventsPlayed = 0;
    uint32_t events = 0;
    uint32_t playedMs = 0;   // since this pass began
    uint32_t durationMs = 0; // of this pass at the playback's speed
    int repetition = 1;
    int repetitions = 1; // 0: until F12
    std::size_t file = 1;
    std::size_t files = 1;
};

// "12/40 events  0:01.5 played  0:02.0 left", then the repetition and the file when there are several.
std::string FormatPlayProgress(const PlayProgress& progress);
