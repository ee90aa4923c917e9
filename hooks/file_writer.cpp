#include "file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace qv::hooks {

namespace {

constexpr std::size_t kBufferSize = 1 << 20;

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The file a name stands for: a symbolic link is followed, so replacing keeps the link.
std::string resolvedTarget(const char* path) {
    struct stat info {};
    if (lstat(path, &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(path, resolved)) {
            return resolved;
        }
    }
    return path;
}

// The directory part of path, with its closing "/" ("" for a name in the current directory). The
// temporary file is named there on its own, so a target name as long as the directory allows still
// leaves room for it.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

} // namespace

FileWriter::FileWriter() : m_buffer(kBufferSize) {}

FileWriter::~FileWriter() {
    discard();
}

bool FileWriter::replace(const char* path) {
    m_target = resolvedTarget(path);
    struct stat existing {};
    const bool exists = stat(m_target.c_str(), &existing) == 0;
    if (exists && (!S_ISREG(existing.st_mode) || access(m_target.c_str(), W_OK) != 0)) {
        return false;
    }
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        m_temporary = directoryOf(m_target) + ".quorvex-" + std::to_string(getpid()) + "-" + std::to_string(attempt);
        // 0666 less the umask: read and write permission as for any new file.
        m_fd = open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (m_fd < 0) {
        m_temporary.clear();
        return false;
    }
    if (exists) {
        fchmod(m_fd, existing.st_mode & 07777);
    }
    return true;
}

bool FileWriter::overwriteAt(const char* path, int64_t offset) {
    m_fd = open(path, O_WRONLY | O_CLOEXEC);
    if (m_fd < 0) {
        return false;
    }
    if (offset < 0 || lseek(m_fd, offset, SEEK_SET) != offset) {
        discard();
        return false;
    }
    return true;
}

void FileWriter::write(const void* data, std::size_t size) {
    if (m_failed) {
        return;
    }
    if (m_used + size > m_buffer.size()) {
        if (!flush()) {
            return;
        }
        if (size >= m_buffer.size()) {
            m_failed = !writeAll(m_fd, static_cast<const char*>(data), size);
            return;
        }
    }
    std::memcpy(m_buffer.data() + m_used, data, size);
    m_used += size;
}

bool FileWriter::flush() {
    if (!m_failed && m_used > 0) {
        m_failed = !writeAll(m_fd, m_buffer.data(), m_used);
    }
    m_used = 0;
    return !m_failed;
}

bool FileWriter::finish() {
    bool ok = flush() && fsync(m_fd) == 0;
    ok = close(m_fd) == 0 && ok;
    m_fd = -1;
    if (ok && !m_temporary.empty()) {
        ok = rename(m_temporary.c_str(), m_target.c_str()) == 0;
    }
    if (ok) {
        m_temporary.clear();
    }
    discard();
    return ok;
}

void FileWriter::discard() {
    if (m_fd >= 0) {
        close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
}

} // namespace qv::hooks
