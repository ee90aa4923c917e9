#pragma once
// Whole-file reads that tell a missing file from one that cannot be read, and atomic replacement.
#include <string>
#include <string_view>
#include <sys/types.h>

namespace qv::files {

struct Contents {
    enum class State { Read, Missing, Unreadable } state = State::Missing;
    std::string bytes;
    mode_t mode = 0; // permission bits of a file that was read
};

Contents readWhole(const std::string& path);

// Writes bytes to a temporary file beside path, flushes it to disk and renames it over path, so a reader
// sees either the old or the new content. mode is given to the new file (0: the default for new files).
// Creates missing parent folders. On failure nothing is left behind and false is returned.
bool replaceAtomically(const std::string& path, std::string_view bytes, mode_t mode);

} // namespace qv::files
