#pragma once
// String resources by number, and the module file name.
#include <qvplatform/types.h>

#include <cstddef>

// A library or program registers its string table once (at load); LoadString looks the number up in
// the table of module. Returns the length copied (cut to size - 1, NUL-terminated), 0 when absent.
struct StringResource {
    UINT id;
    const char* text;
};
void RegisterStringTable(HINSTANCE module, const StringResource* table, std::size_t count);
int LoadString(HINSTANCE module, UINT id, char* buffer, int size);

// The module handle of the library or program that contains address (nullptr: the program).
HINSTANCE ModuleOf(const void* address);
// Full path of the module's file; the program's when module is nullptr. Returns the length.
DWORD GetModuleFileName(HINSTANCE module, char* buffer, DWORD size);
