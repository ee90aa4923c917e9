// libFuzzer target for the macro file reader: the input's first four bytes are the start offset
// (little-endian, any value), its fifth says whether events are loaded, the rest is the file. A load
// never reads outside the file and, when it succeeds, holds one event per whole record after the
// header. Build with -DQUORVEX_FUZZ=ON and clang; run build/hooks/hooks_macro_load_fuzz.
#include "scratch_files.h"

#include <engine_state.h>
#include <qvhooks.h>

#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) {
        return 0;
    }
    int32_t startOffset = 0;
    std::memcpy(&startOffset, data, sizeof startOffset);
    const int16_t loadEvents = data[4] & 1;
    const size_t fileSize = size - 5;
    const std::string path = qvfuzz::inputFile(data + 5, fileSize);

    MacroOptions options{};
    std::memcpy(options.macroPath, path.c_str(), path.size() + 1);
    options.startOffset = startOffset;
    auto& engine = qv::hooks::engine();
    const int16_t loaded = LOADRECORDEDMSGS(&options, loadEvents);
    if (loaded == 1 && loadEvents) {
        const auto records = (static_cast<int64_t>(fileSize) - startOffset - static_cast<int64_t>(sizeof options)) /
                             static_cast<int64_t>(kEventFileRecordSize);
        if (startOffset < 0 || static_cast<int64_t>(engine.list().size()) != records) {
            std::abort();
        }
    } else if (loaded != 1 && loaded != 0) {
        std::abort();
    }
    engine.deleteList();
    return 0;
}
