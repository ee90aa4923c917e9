// The text form of the event list: one event per line, "message time paramL paramH", and comment
// lines beginning with "#". TXTEXPORTRECORDEDMSGS and TXTIMPORTRECORDEDMSGS.
#include "engine_state.h"
#include "file_reader.h"
#include "status_text.h"
#include "text_line_reader.h"

#include <qvhooks.h>
#include <qvplatform/file_writer.h>

#include <charconv>
#include <cstring>
#include <string_view>

namespace {

using qv::hooks::engine;
using qv::hooks::StoredEvent;

constexpr char kHeader[] = "# Quorvex macro event list\r\n"
                           "# Message, Time, ParamL, ParamH\r\n";

// The characters that separate fields: space, comma, TAB and LF.
constexpr bool isSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t' || c == '\n';
}

// "%u\t%ld\t%u\t%u\r\n": message, time (signed 32 bits), paramL, paramH.
std::size_t formatLine(char* out, const StoredEvent& event) {
    char* p = out;
    p = std::to_chars(p, out + 64, uint16_t{event.message}).ptr;
    *p++ = '\t';
    p = std::to_chars(p, out + 64, static_cast<int32_t>(event.time)).ptr;
    *p++ = '\t';
    p = std::to_chars(p, out + 64, uint16_t{event.paramL}).ptr;
    *p++ = '\t';
    p = std::to_chars(p, out + 64, uint16_t{event.paramH}).ptr;
    *p++ = '\r';
    *p++ = '\n';
    return static_cast<std::size_t>(p - out);
}

// A decimal field: leading spaces and TABs skipped, one optional sign, digits up to the first other
// character (none: 0). The value wraps, so its low 32 bits are kept.
uint32_t fieldValue(std::string_view field) {
    std::size_t i = 0;
    while (i < field.size() && (field[i] == ' ' || field[i] == '\t')) {
        ++i;
    }
    const bool negative = i < field.size() && field[i] == '-';
    if (i < field.size() && (field[i] == '-' || field[i] == '+')) {
        ++i;
    }
    uint32_t value = 0;
    for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
        value = value * 10u + static_cast<uint32_t>(field[i] - '0');
    }
    return negative ? 0u - value : value;
}

// The event of one line; false for a line with fewer than four fields (an empty line, or one of
// separators only), which adds no event. Fields after the fourth are ignored.
bool parseEventLine(std::string_view line, StoredEvent& event) {
    uint32_t values[4];
    std::size_t fields = 0;
    std::size_t position = 0;
    while (fields < 4) {
        while (position < line.size() && isSeparator(line[position])) {
            ++position;
        }
        if (position == line.size()) {
            break;
        }
        std::size_t end = position;
        while (end < line.size() && !isSeparator(line[end])) {
            ++end;
        }
        values[fields++] = fieldValue(line.substr(position, end - position));
        position = end;
    }
    if (fields < 4) {
        return false;
    }
    event = {static_cast<uint16_t>(values[0]), static_cast<uint16_t>(values[2]), static_cast<uint16_t>(values[3]),
             values[1]};
    return true;
}

} // namespace

int16_t TXTEXPORTRECORDEDMSGS(const char* path, int16_t header) {
    qv::hooks::printStatus(STATUS_ACTIVITY, "Export:\t%s", path ? path : "");
    const auto& state = engine();
    if (state.listEmpty() || state.recording()) {
        PRINTMSG(STATUS_PROGRESS, "No recorded Events to Save or Record in Progress");
        return 0;
    }
    qv::files::FileWriter file;
    if (!path || !file.replace(path)) {
        return 0;
    }
    if (header) {
        file.write(kHeader, sizeof kHeader - 1);
    }
    static char lines[qv::hooks::EventList::kEventsPerBlock * 32]; // a line takes at most 31 characters
    state.list().forEachRun([&](std::span<const StoredEvent> run) {
        std::size_t used = 0;
        for (const StoredEvent& event : run) {
            used += formatLine(lines + used, event);
        }
        file.write(lines, used);
        return true;
    });
    qv::hooks::printSavingCount(state.list().size());
    return file.finish() ? 1 : 0;
}

int16_t TXTIMPORTRECORDEDMSGS(const char* path) {
    qv::hooks::printStatus(STATUS_ACTIVITY, "Import:\t%s", path ? path : "");
    if (engine().playing()) {
        PRINTMSG(STATUS_PROGRESS, "Skipping Loading during Playback");
        return 0;
    }
    qv::hooks::FileReader file;
    if (!path || !file.open(path)) {
        return 0;
    }
    qv::hooks::TextLineReader reader(file);
    static StoredEvent pending[qv::hooks::EventList::kEventsPerBlock];
    std::size_t pendingCount = 0;
    std::size_t imported = 0;
    bool outOfMemory = false;
    // Appends the parsed events.
    const auto appendPending = [&] {
        const std::size_t appended = engine().appendLoaded(std::span<const StoredEvent>(pending, pendingCount));
        imported += appended;
        outOfMemory = appended < pendingCount;
        pendingCount = 0;
    };
    std::string_view piece;
    bool startsLine = false;
    while (!outOfMemory && reader.next(piece, startsLine)) {
        // The text ends at a NUL byte, as a C string read from the file would.
        piece = piece.substr(0, std::min(piece.find('\0'), piece.size()));
        const bool comment = startsLine && !piece.empty() && piece.front() == '#';
        if (!comment && parseEventLine(piece, pending[pendingCount]) && ++pendingCount == std::size(pending)) {
            appendPending();
        }
    }
    if (!outOfMemory) {
        appendPending();
    }
    qv::hooks::printLoadProgress(imported);
    if (outOfMemory) {
        PRINTMSG(STATUS_ERROR, "No Memory Available");
        return 0;
    }
    return file.failed() ? 0 : 1;
}
