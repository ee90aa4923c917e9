#include "status_text.h"

#include "engine_state.h"
#include "status_lines.h"

#include <qvhooks.h>

#include <cstdarg>
#include <cstdio>

namespace qv::hooks {

void printStatus(int16_t line, const char* format, ...) {
    char text[StatusLines::kLineSize];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    PRINTMSG(line, text);
}

void printEventStatus(const EventRecord& event) {
    printStatus(STATUS_TIME, "Time:\t\t%ld", static_cast<long>(static_cast<int32_t>(event.time)));
    printStatus(STATUS_MESSAGE, "Message:\t%s", SZMESSAGESTRINGQVM(event.message));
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
