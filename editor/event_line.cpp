#include "editor/event_line.h"

#include <array>

namespace {

constexpr std::size_t kWorkingCopy = 99;

constexpr bool isSeparator(char c) {
    return c == ' ' || c == ',' || c == '\t' || c == '\n';
}

} // namespace

std::string FormatEventLine(uint16_t message, uint32_t time, uint16_t paramL, uint16_t paramH) {
    return std::to_string(static_cast<int16_t>(message)) + '\t' + std::to_string(time) + '\t' +
           std::to_string(static_cast<int16_t>(paramL)) + '\t' + std::to_string(static_cast<int16_t>(paramH));
}

uint32_t LeadingDecimal(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        ++i;
    }
    uint32_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10u + static_cast<uint32_t>(text[i] - '0');
    }
    return negative ? 0u - value : value;
}

EventFields ParseEventLine(std::string_view line) {
    line = line.substr(0, kWorkingCopy);
    std::array<uint32_t, 4> values{};
    std::size_t position = 0;
    for (uint32_t& value : values) {
        while (position < line.size() && isSeparator(line[position])) {
            ++position;
        }
        std::size_t end = position;
        while (end < line.size() && !isSeparator(line[end])) {
            ++end;
        }
        value = LeadingDecimal(line.substr(position, end - position));
        position = end;
    }
    return {static_cast<uint16_t>(values[0]), values[1], static_cast<uint16_t>(values[2]),
            static_cast<uint16_t>(values[3])};
}
