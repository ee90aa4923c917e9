#include "file_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace qv::hooks {

FileReader::~FileReader() {
    if (m_fd >= 0) {
        close(m_fd);
    }
}

bool FileReader::open(const char* path) {
    m_fd = ::open(path, O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (m_fd < 0 || fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    m_size = info.st_size;
    return true;
}

bool FileReader::seek(int64_t offset) {
    return offset >= 0 && lseek(m_fd, offset, SEEK_SET) == offset;
}

std::size_t FileReader::read(void* buffer, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = ::read(m_fd, static_cast<char*>(buffer) + done, size - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            m_failed = true;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

} // namespace qv::hooks
