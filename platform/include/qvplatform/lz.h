#pragma once
// LZ expansion: a file in the SZDD compressed format is expanded, any other file is copied unchanged.
#include <cstdint>

struct OFSTRUCT {
    char szPathName[256];
};
inline constexpr uint16_t OF_READ = 0x0000;
inline constexpr uint16_t OF_WRITE = 0x0001;
inline constexpr uint16_t OF_CREATE = 0x1000;

inline constexpr int LZERROR_BADINHANDLE = -1;
inline constexpr int LZERROR_BADOUTHANDLE = -2;
inline constexpr int LZERROR_READ = -3;
inline constexpr int LZERROR_WRITE = -4;
inline constexpr int LZERROR_GLOBALLOC = -5;
inline constexpr int LZERROR_BADVALUE = -7;
inline constexpr int LZERROR_UNKNOWNALG = -8;

// Returns a handle (>= 0) or a negative LZERROR_ code.
int LZOpenFile(const char* fileName, OFSTRUCT* info, uint16_t style);
// Expands or copies source into destination; returns the bytes written or a negative LZERROR_ code.
long LZCopy(int source, int destination);
void LZClose(int handle);
