#include <qvplatform/journal.h>
#include <qvplatform/keyboard.h>

void keybd_event(BYTE vk, BYTE scan, DWORD flags, uintptr_t /*extraInfo*/) {
    qv::journal::current().injectKey(vk, scan, (flags & KEYEVENTF_KEYUP) != 0, (flags & KEYEVENTF_EXTENDEDKEY) != 0);
}
