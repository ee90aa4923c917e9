#pragma once
// Buffered writing of a whole file. A replaced file is written beside its target under a temporary
// name, flushed to disk and renamed over the target only when every byte was written, so a failing
// write never destroys the old file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qv::hooks {

class FileWriter {
public:
    FileWriter();
    ~FileWriter();
    FileWriter(const FileWriter&) = delete;
    FileWriter& operator=(const FileWriter&) = delete;

    // Starts a file that replaces path when finished (path is created when it does not exist, with
    // read and write permission; an existing file keeps its permissions). False when path exists but
    // may not be written, or the temporary file cannot be made.
    bool replace(const char* path);
    // Starts writing into the existing file path at offset, keeping every byte before and behind what
    // is written. False when path cannot be opened for writing or offset cannot be reached.
    bool overwriteAt(const char* path, int64_t offset);

    void write(const void* data, std::size_t size);
    // Writes out the rest, flushes the file to disk and, for a replacement, renames it over the target.
    // False when any step failed; a replacement then leaves the target untouched.
    bool finish();

private:
    bool flush();
    void discard();

    int m_fd = -1;
    std::string m_target;    // replaced by the temporary file on finish (empty: written in place)
    std::string m_temporary; // the file being written for a replacement
    std::vector<char> m_buffer;
    std::size_t m_used = 0;
    bool m_failed = false;
};

} // namespace qv::hooks
