#pragma once
// One event as a line of the editor's list: message, time, paramL and paramH separated by TABs.
#include <cstdint>
#include <string>
#include <string_view>

struct EventFields {
    uint16_t message = 0;
    uint32_t time = 0;
    uint16_t paramL = 0;
    uint16_t paramH = 0;
};

// The line the editor writes: the 16-bit values as signed decimals, the time unsigned.
std::string FormatEventLine(uint16_t message, uint32_t time, uint16_t paramL, uint16_t paramH);

// Blanks, an optional sign, then digits up to the first other character (none: 0); the value wraps,
// so a field keeps its low bits and -25536 read as 16 bits is 40000.
uint32_t LeadingDecimal(std::string_view text);

// The four numbers of a line, split at any run of spaces, commas, TABs and line feeds; only the first
// 99 characters are looked at, and a missing field is 0.
EventFields ParseEventLine(std::string_view line);
