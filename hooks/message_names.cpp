#include "message_names.h"

#include "engine_state.h"

#include <message_name_table.h>
#include <qvhooks.h>
#include <qvplatform/resources.h>

#include <cstring>

namespace qv::hooks {

void registerMessageNames(HINSTANCE module) {
    RegisterStringTable(module, kMessageNameTable, kMessageNameTableCount);
}

} // namespace qv::hooks

const char* SZMESSAGESTRINGQVM(uint16_t message) {
    // Reused by every call: the name stays valid until the next one.
    static char name[256];
    if (LoadString(qv::hooks::engine().instance, message, name, sizeof name) == 0) {
        std::strcpy(name, "Unknown Message");
    }
    return name;
}
