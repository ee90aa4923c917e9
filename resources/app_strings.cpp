#include "resources/app_strings.h"

#include <qvplatform/resources.h>

#include <iterator>

void RegisterAppStrings() {
    static const StringResource table[] = {
        {IDS_APP_TITLE, "Ostrel Calvento Recorder and Player "},
        {IDS_COMPILED_MARKER, reinterpret_cast<const char*>(g_compiledMarkerSlot.bytes + 1)},
    };
    RegisterStringTable(nullptr, table, std::size(table));
}
