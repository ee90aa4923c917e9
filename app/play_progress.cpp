#include "app/play_progress.h"

#include <cstdio>

namespace {

// m:ss.s, tenths cut.
std::string clockText(uint32_t milliseconds) {
    char text[32];
    const uint32_t tenths = milliseconds / 100;
    std::snprintf(text, sizeof text, "%u:%02u.%u", tenths / 600, tenths / 10 % 60, tenths % 10);
    return text;
}

} // namespace

std::string FormatPlayProgress(const PlayProgress& progress) {
    const uint32_t left = progress.durationMs > progress.playedMs ? progress.durationMs - progress.playedMs : 0;
    std::string line = std::to_string(progress.eventsPlayed) + "/" + std::to_string(progress.events) + " events  " +
                       clockText(progress.playedMs) + " played  " + clockText(left) + " left";
    if (progress.repetitions == 0) {
        line += "  repetition " + std::to_string(progress.repetition) + " (until F12)";
    } else if (progress.repetitions > 1) {
        line += "  repetition " + std::to_string(progress.repetition) + "/" + std::to_string(progress.repetitions);
    }
    if (progress.files > 1) {
        line += "  file " + std::to_string(progress.file) + "/" + std::to_string(progress.files);
    }
    return line;
}
