// The library's entry points besides SENDKEYS: start and end of the library, and one key event sent
// straight to the keyboard driver.
#include "library_instance.h"

#include <qvkeys.h>
#include <qvplatform/keyboard.h>
#include <qvplatform/resources.h>

namespace qv::keys {
namespace {

HINSTANCE g_instance = nullptr;

// The system calls LIBMAIN when the library is loaded, so the hook is installed with its own handle.
__attribute__((constructor)) void loadLibrary() {
    LIBMAIN(ModuleOf(reinterpret_cast<const void*>(&LIBMAIN)), 0, 0, "");
}

} // namespace

HINSTANCE libraryInstance() {
    return g_instance;
}

void setLibraryInstance(HINSTANCE instance) {
    g_instance = instance;
}

} // namespace qv::keys

int16_t WEP(int16_t) {
    return 1;
}

int16_t _WEP(int16_t) {
    return 1;
}

int16_t LIBMAIN(HINSTANCE instance, uint16_t, uint16_t, const char*) {
    qv::keys::setLibraryInstance(instance);
    return 1;
}

void POSTVIRTUALKEYEVENT(uint16_t virtualKey, uint16_t release) {
    const auto vk = BYTE(virtualKey & 0xFF);
    const auto scan = BYTE(MapVirtualKey(vk, 0) & 0xFF);
    keybd_event(vk, scan, release ? KEYEVENTF_KEYUP : 0, 0);
}
