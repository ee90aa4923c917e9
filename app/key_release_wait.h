#pragma once
// Before typed keys go out, the keys the user still holds (the F5 that started the send, a modifier of a
// desktop shortcut) are let go of, so that no typed key combines with them.
#include <qvplatform/types.h>

// Waits up to timeoutMs, handling the program's events, until no key is down on the display. Then any
// key still held gets a release, so the typed keys start from a keyboard with nothing down. True when
// the user let go of every key in time.
bool WaitForKeysReleased(DWORD timeoutMs);
