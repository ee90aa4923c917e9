#pragma once
// Whole-file reads that tell a missing file from one that cannot be read.
#include <string>

namespace qv::files {

struct Contents {
    enum class State { Read, Missing, Unreadable } state = State::Missing;
    std::string bytes;
};

Contents readWhole(const std::string& path);

} // namespace qv::files
