#include "resources/app_strings.h"

namespace {

// "QVMDO" and 94 hyphens, the text of an ordinary program. Built at compile time so that the five
// letters exist in the executable only here and in the constant the start-up check compares with.
consteval CompiledMarkerSlot ordinaryMarkerSlot() {
    CompiledMarkerSlot slot{};
    slot.bytes[0] = kCompiledMarkerLength;
    const char prefix[] = {'Q', 'V', 'M', 'D', 'O'};
    for (std::size_t i = 0; i < kCompiledMarkerLength; ++i) {
        slot.bytes[1 + i] = i < sizeof(prefix) ? prefix[i] : '-';
    }
    return slot;
}

} // namespace

// Writable data, never a constant, so that the start-up check reads what is in the file.
CompiledMarkerSlot g_compiledMarkerSlot = ordinaryMarkerSlot();
