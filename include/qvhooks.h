#pragma once
// Exports of the hooks engine qvhooks (by ordinal, see export_ordinals.cpp).
#include <macro_options.h>
#include <qvplatform/types.h>
#include <status_line.h>

#include <cstdint>

// Exported from the library; everything else in it is hidden.
#pragma GCC visibility push(default)
extern "C" {
int16_t WEP(int16_t exitCode);                                        // 1
int16_t INITHOOKSDLL(HWND mainWindow);                                // 2
int16_t PAINTHOOKSDLL(uint16_t unused);                               // 3
int16_t INSTALLFILTER(int16_t hookId, int16_t install);               // 4
int32_t PLAYBACKFUNC(int16_t code, uint16_t wParam, EVENTMSG* event); // 5
int32_t RECORDFUNC(int16_t code, uint16_t wParam, EVENTMSG* event);   // 6 (result unused)
int16_t SAVERECORDEDMSGS(MacroOptions* options);                      // 7
int16_t LOADRECORDEDMSGS(MacroOptions* options, int16_t loadEvents);  // 8
uint16_t REFRESHFLAGS(MacroOptions* options);                         // 9
int16_t SETTEXTPOS(int16_t x, int16_t firstLine);                     // 10
int16_t DELETEMSG(void);                                              // 11
int16_t PRINTMSG(int16_t line, const char* text);                     // 12 (line: STATUS_...)
int16_t TXTEXPORTRECORDEDMSGS(const char* path, int16_t header);      // 13
int16_t TXTIMPORTRECORDEDMSGS(const char* path);                      // 14
void STOPQVHOOKS(int16_t value);                                      // 15
const char* SZMESSAGESTRINGQVM(uint16_t message);                     // 16
int16_t _WEP(int16_t exitCode);                                       // 17
int16_t LIBMAIN(HINSTANCE instance, uint16_t dataSegment, uint16_t heapSize, const char* commandLine); // 18

// Diagnostic: the stored text of status line 0-4 (nullptr for another line).
const char* QVHOOKSLINETEXT(int16_t line);
// For the command line, beside the ordinals. The playback speed: every recorded gap is divided by speed
// (2 plays twice as fast); 1 plays as recorded. Returns 0, keeping the speed, unless speed > 0.
int16_t QVHOOKSPLAYSPEED(double speed);
// The list's number of events and the milliseconds from its first event's time to its last one's;
// returns 0 (and both 0) for an empty list.
int16_t QVHOOKSLISTSPAN(uint32_t* events, uint32_t* milliseconds);
}
#pragma GCC visibility pop
