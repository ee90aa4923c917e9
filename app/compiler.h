#pragma once
// Copying the player template for the compiler.
#include <cstdint>

// Copies source to target, expanding an LZ-compressed source: the bytes written, -10 when the source
// cannot be opened, -11 when the target cannot be created, or the LZ library's negative code.
int32_t CopyCompressedFile(const char* source, const char* target);
