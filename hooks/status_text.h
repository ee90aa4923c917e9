#pragma once
// Writing formatted texts on the status panel.
#include <event_record.h>

#include <cstddef>
#include <cstdint>

namespace qv::hooks {

// PRINTMSG(line, text formatted as by printf).
void printStatus(int16_t line, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Line 1 "Time:\t\t%ld" (the time as a signed 32-bit number) and line 2 "Message:\t%s" (its name).
void printEventStatus(const EventRecord& event);

// Line 3 at every fetch of a playback: "Playing Event %d times".
void printFetchCount(uint16_t count);

// Lines 1-3 after a load or import appended count events: as writing them at every event would have
// left them (the time and name of the last event, "Loading: \t%d events"). Nothing when count is 0.
void printLoadProgress(std::size_t count);
// Line 3 of a bulk save or export: "Saving:\t%d events".
void printSavingCount(std::size_t count);

} // namespace qv::hooks
