#include "status_text.h"

#include "engine_state.h"
#include "message_names.h"
#include "status_lines.h"

#include <qvhooks.h>

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <iterator>
#include <string_view>

namespace qv::hooks {

void printStatus(int16_t line, const char* format, ...) {
    char text[StatusLines::kLineSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    PRINTMSG(line, text);
}

// Written for every event a recording or a playback takes: put together without printf.
void printEventStatus(const EventRecord& event) {
    char text[StatusLines::kLineSize];
    constexpr std::string_view kTime = "Time:\t\t";
    kTime.copy(text, kTime.size());
    *std::to_chars(text + kTime.size(), std::end(text) - 1, static_cast<int32_t>(event.time)).ptr = '\0';
    PRINTMSG(STATUS_TIME, text);
    constexpr std::string_view kMessage = "Message:\t";
    kMessage.copy(text, kMessage.size());
    const std::size_t room = sizeof text - 1 - kMessage.size();
    text[kMessage.size() + messageName(event.message).copy(text + kMessage.size(), room)] = '\0';
    PRINTMSG(STATUS_MESSAGE, text);
}

// Written twice for every event a playback takes: put together without printf.
void printFetchCount(uint16_t count) {
    char text[StatusLines::kLineSize];
    constexpr std::string_view kBefore = "Playing Event ";
    constexpr std::string_view kAfter = " times";
    kBefore.copy(text, kBefore.size());
    char* const end = std::to_chars(text + kBefore.size(), std::end(text) - kAfter.size() - 1, int{count}).ptr;
    *(end + kAfter.copy(end, kAfter.size())) = '\0';
    PRINTMSG(STATUS_PROGRESS, text);
}

// The counts are shown in full; they are not cut to 16 bits.
void printLoadProgress(std::size_t count) {
    if (count > 0) {
        printEventStatus(engine().list().back());
        printStatus(STATUS_PROGRESS, "Loading: \t%zu events", count);
    }
}

void printSavingCount(std::size_t count) {
    printStatus(STATUS_PROGRESS, "Saving:\t%zu events", count);
}

} // namespace qv::hooks
