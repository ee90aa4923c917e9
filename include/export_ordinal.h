#pragma once
// One row of a library's ordinal table: the number a caller binds an export by.
#include <cstdint>

struct ExportOrdinal {
    uint16_t ordinal;
    const char* name;
    const void* entry;
};
