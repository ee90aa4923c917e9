// libFuzzer target for the text import: any file imports without a read outside it, and a list it
// gives survives an export and a second import unchanged. Build with -DQUORVEX_FUZZ=ON and clang; run
// build/hooks/hooks_text_import_fuzz.
#include "scratch_files.h"

#include <engine_state.h>
#include <qvhooks.h>

#include <vector>

namespace {

std::vector<EventRecord> listed() {
    const auto& list = qv::hooks::engine().list();
    std::vector<EventRecord> events;
    events.reserve(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        events.push_back(list[i]);
    }
    return events;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto& engine = qv::hooks::engine();
    const std::string input = qvfuzz::inputFile(data, size);
    if (TXTIMPORTRECORDEDMSGS(input.c_str()) == 1 && !engine.listEmpty()) {
        const std::vector<EventRecord> imported = listed();
        const std::string exported = qvfuzz::scratch().file("exported");
        if (TXTEXPORTRECORDEDMSGS(exported.c_str(), size & 1) != 1) {
            std::abort();
        }
        engine.deleteList();
        if (TXTIMPORTRECORDEDMSGS(exported.c_str()) != 1 || listed() != imported) {
            std::abort();
        }
    }
    engine.deleteList();
    return 0;
}
