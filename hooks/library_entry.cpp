// Loading and unloading of the library: LIBMAIN, WEP, _WEP.
#include "engine_state.h"
#include "message_names.h"

#include <qvhooks.h>
#include <qvplatform/resources.h>

int16_t LIBMAIN(HINSTANCE instance, uint16_t, uint16_t, const char*) {
    qv::hooks::engine().instance = instance;
    qv::hooks::registerMessageNames(instance);
    return 1;
}

int16_t WEP(int16_t exitCode) {
    return _WEP(exitCode);
}

int16_t _WEP(int16_t) {
    qv::hooks::engine().panel.deleteFont();
    return 1;
}

namespace {

// The system calls LIBMAIN when the library is loaded. WEP is left to callers that unload it: at the
// end of the process every resource goes anyway, and the platform's own state may be gone by then.
__attribute__((constructor)) void loadLibrary() {
    LIBMAIN(ModuleOf(reinterpret_cast<const void*>(&LIBMAIN)), 0, 0, "");
}

} // namespace
