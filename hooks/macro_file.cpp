// The macro file: the 3834-byte MacroOptions header at startOffset, then 10-byte event records up to
// the end of the file. SAVERECORDEDMSGS and LOADRECORDEDMSGS.
#include "engine_state.h"
#include "file_reader.h"
#include "status_text.h"

#include <macro_fields.h>
#include <qvhooks.h>
#include <qvplatform/file_writer.h>

#include <bit>
#include <cstring>

static_assert(std::endian::native == std::endian::little, "records are copied as they lie on file");

namespace {

using qv::hooks::engine;
using qv::hooks::StoredEvent;

// The file name of macroPath, all of its up to 255 characters. It does not fit when the field holds no
// NUL: a name that does not fit is refused rather than cut, which would open another file.
struct MacroFileName {
    std::string text;
    bool fits;

    explicit MacroFileName(const MacroOptions& options)
        : text(FieldText(options.macroPath)), fits(text.size() < sizeof options.macroPath) {}
};

bool headerAccepted(const MacroOptions& header) {
    return std::memcmp(header.magic, kMacroMagic, sizeof kMacroMagic) == 0 && header.version <= kMacroVersion;
}

// Appends the records from the file's position to its end, read straight into the list. False when
// memory ran out or the file could not be read; a trailing fragment shorter than a record is no event
// and is left alone.
bool appendRecordsFromFile(qv::hooks::FileReader& file, int64_t bytes) {
    const auto records = static_cast<std::size_t>(bytes / static_cast<int64_t>(sizeof(StoredEvent)));
    if (records > engine().room()) {
        PRINTMSG(STATUS_ERROR, "No Memory Available");
        return false;
    }
    bool fileEnded = false; // a read error, or the file shrank while it was read
    const std::size_t loaded = engine().appendLoaded(records, [&](StoredEvent* events, std::size_t count) {
        const std::size_t got = file.read(events, count * sizeof(StoredEvent)) / sizeof(StoredEvent);
        fileEnded = got < count;
        return got;
    });
    qv::hooks::printLoadProgress(loaded);
    if (loaded < records && !fileEnded) {
        PRINTMSG(STATUS_ERROR, "No Memory Available");
        return false;
    }
    return !file.failed();
}

} // namespace

int16_t SAVERECORDEDMSGS(MacroOptions* options) {
    const MacroFileName name(*options);
    qv::hooks::printStatus(STATUS_ACTIVITY, "Save:\t\t%s", name.text.c_str());
    auto& state = engine();
    if (state.recording()) {
        PRINTMSG(STATUS_PROGRESS, "Record in Progress!");
        return 0;
    }
    if (state.listEmpty()) {
        PRINTMSG(STATUS_PROGRESS, "No recorded Events to Save!");
    }
    std::memcpy(options->magic, kMacroMagic, sizeof kMacroMagic);
    options->version = kMacroVersion;
    std::memcpy(options->signature, kMacroSignature, sizeof kMacroSignature);

    qv::files::FileWriter file;
    const bool opened =
        name.fits && (options->startOffset == 0 ? file.replace(name.text.c_str())
                                                : file.overwriteAt(name.text.c_str(), options->startOffset));
    if (!opened) {
        return 0;
    }
    file.write(options, sizeof *options);
    state.list().forEachRun([&](std::span<const StoredEvent> run) {
        file.write(run.data(), run.size_bytes());
        return true;
    });
    if (!state.listEmpty()) {
        qv::hooks::printSavingCount(state.list().size());
    }
    return file.finish() ? 1 : 0;
}

int16_t LOADRECORDEDMSGS(MacroOptions* options, int16_t loadEvents) {
    const MacroFileName name(*options);
    qv::hooks::printStatus(STATUS_ACTIVITY, "Load:\t\t%s", name.text.c_str());
    if (engine().playing()) {
        PRINTMSG(STATUS_PROGRESS, "Skipping Loading during Playback");
        return 0;
    }
    qv::hooks::FileReader file;
    if (!name.fits || !file.open(name.text.c_str())) {
        PRINTMSG(STATUS_ERROR, "Error Open file!");
        return 0;
    }
    // A file with no whole header at startOffset is no macro of a known version: the block stays as
    // it was instead of taking a part of a header.
    const int64_t start = options->startOffset;
    MacroOptions header;
    if (start > file.size() - static_cast<int64_t>(sizeof header) || !file.seek(start) ||
        file.read(&header, sizeof header) != sizeof header) {
        PRINTMSG(STATUS_ERROR, "Not match version number!");
        return 0;
    }
    *options = header;
    REFRESHFLAGS(options);
    if (!headerAccepted(header)) {
        PRINTMSG(STATUS_ERROR, "Not match version number!");
        return 0;
    }
    if (loadEvents == 0) {
        PRINTMSG(STATUS_PROGRESS, "Only options loaded from template!");
        return 1;
    }
    return appendRecordsFromFile(file, file.size() - start - static_cast<int64_t>(sizeof header)) ? 1 : 0;
}
