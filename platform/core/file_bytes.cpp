#include "core/file_bytes.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace qv::files {

Contents readWhole(const std::string& path) {
    Contents result;
    // Non-blocking, so that a named pipe in the file's place cannot hold the caller.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.state = errno == ENOENT ? Contents::State::Missing : Contents::State::Unreadable;
        return result;
    }
    struct stat info {};
    result.state = Contents::State::Unreadable;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        char chunk[16384];
        for (;;) {
            const ssize_t got = ::read(fd, chunk, sizeof chunk);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                break;
            }
            if (got == 0) {
                result.state = Contents::State::Read;
                break;
            }
            result.bytes.append(chunk, static_cast<size_t>(got));
        }
    }
    ::close(fd);
    if (result.state != Contents::State::Read) {
        result.bytes.clear();
    }
    return result;
}

} // namespace qv::files
