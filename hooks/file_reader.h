#pragma once
// Reading a regular file from its start or from an offset.
#include <cstddef>
#include <cstdint>

namespace qv::hooks {

class FileReader {
public:
    FileReader() = default;
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // False when path is not a regular file that may be read.
    bool open(const char* path);
    // The file's size when it was opened.
    int64_t size() const { return m_size; }
    bool seek(int64_t offset);
    // Reads up to size bytes; fewer only at the end of the file or on a read error (failed()).
    std::size_t read(void* buffer, std::size_t size);
    bool failed() const { return m_failed; }

private:
    int m_fd = -1;
    int64_t m_size = 0;
    bool m_failed = false;
};

} // namespace qv::hooks
