#pragma once
// Macro files for the program's tests, built by hand from the stored layout: the 3834-byte header,
// then ten bytes per event, all little-endian.
#include <event_record.h>
#include <macro_options.h>
#include <qvplatform/types.h>

#include <cstring>
#include <string>
#include <vector>

namespace qvtest {

// The header bytes, stored under storedName, with flags and the offset at which it begins.
inline std::string macroHeader(const char* storedName, uint16_t flags, int32_t startOffset = 0) {
    MacroOptions header{};
    std::memcpy(header.magic, kMacroMagic, sizeof(header.magic));
    header.version = kMacroVersion;
    std::strcpy(header.signature, kMacroSignature);
    std::strcpy(header.macroPath, storedName);
    header.flags = flags;
    header.showMode = 3;
    header.startOffset = startOffset;
    return std::string(reinterpret_cast<const char*>(&header), sizeof(header));
}

inline std::string eventRecords(const std::vector<EVENTMSG>& events) {
    std::string bytes;
    for (const EVENTMSG& event : events) {
        char record[kEventFileRecordSize];
        std::memcpy(record, &event.message, 2);
        std::memcpy(record + 2, &event.paramL, 2);
        std::memcpy(record + 4, &event.paramH, 2);
        std::memcpy(record + 6, &event.time, 4);
        bytes.append(record, sizeof(record));
    }
    return bytes;
}

inline std::string macroFile(const char* storedName, const std::vector<EVENTMSG>& events,
                             uint16_t flags = kDefaultMacroFlags) {
    return macroHeader(storedName, flags) + eventRecords(events);
}

} // namespace qvtest
