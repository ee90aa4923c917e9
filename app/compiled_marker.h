#pragma once
// Whether this executable is the recorder or a compiled macro program, decided once at start-up from
// the text of string 11111.
#include <cstdint>
#include <string>

// The marker text as it is in this executable (at most 255 characters).
std::string LoadCompiledMarker();
// A text that does not begin with "QVMDO" (case-sensitive) marks a compiled macro program.
bool IsCompiledMarker(const std::string& marker);
// Whether five bytes are the marker's first five letters, compared with the one constant the program
// holds, so the compiler's scan adds no third copy of them to the file.
bool IsMarkerPrefix(const char* five);
// The decimal number before the first "-" of a compiled program's marker; 0 when there are no digits.
int32_t ParseCompiledOffset(const std::string& marker);
