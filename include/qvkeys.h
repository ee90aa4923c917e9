#pragma once
// Exports of the keystroke sender qvkeys (by ordinal, see export_ordinals.cpp).
#include <qvplatform/types.h>

#include <cstdint>

// Exported from the library; everything else in it is hidden.
#pragma GCC visibility push(default)
extern "C" {
int16_t WEP(int16_t exitCode);                                                                         // 1
int16_t SENDKEYS(const char* script);                                                                  // 2: 0, or 1-6
void POSTVIRTUALKEYEVENT(uint16_t virtualKey, uint16_t release);                                       // 3
int16_t _WEP(int16_t exitCode);                                                                        // 4
int16_t LIBMAIN(HINSTANCE instance, uint16_t dataSegment, uint16_t heapSize, const char* commandLine); // 5
int32_t JRNLPLAYBACKHOOK(int16_t code, uint16_t wParam, EVENTMSG* event);                              // 7

// For the command line, beside the ordinals: after SENDKEYS returned 1-5, the character of its script
// (counted from 1) where the part that could not be parsed begins; 0 after a script that parsed.
int32_t QVKEYSERRORCOLUMN(void);
}
#pragma GCC visibility pop
