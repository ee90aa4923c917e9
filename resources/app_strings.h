#pragma once
// The program's string resources.
#include <qvplatform/types.h>

#include <cstddef>

inline constexpr UINT IDS_APP_TITLE = 57344;
inline constexpr UINT IDS_COMPILED_MARKER = 11111;

// String 11111 as it sits in the executable: a length byte, its 99 characters, then a NUL. The
// compiler finds the slot in a copy of this file and overwrites the start of its text; nothing in the
// program writes it.
inline constexpr std::size_t kCompiledMarkerLength = 99;
struct CompiledMarkerSlot {
    unsigned char bytes[1 + kCompiledMarkerLength + 1];
};
extern CompiledMarkerSlot g_compiledMarkerSlot;

// Registers the table with the string resources of the program.
void RegisterAppStrings();
