#include "support/without_privileges.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace qvtest {

std::string withoutPrivileges(const std::string& folder, const std::function<std::string()>& checks) {
    if (::geteuid() != 0) {
        return checks();
    }
    ::chmod(folder.c_str(), 0777);
    int channel[2];
    if (::pipe(channel) != 0) {
        return "pipe failed";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        std::string complaint = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 ? checks() : "cannot drop privileges";
        [[maybe_unused]] auto written = ::write(channel[1], complaint.data(), complaint.size());
        ::_exit(0);
    }
    ::close(channel[1]);
    std::string complaint;
    char chunk[256];
    for (ssize_t got; (got = ::read(channel[0], chunk, sizeof chunk)) > 0;) {
        complaint.append(chunk, static_cast<size_t>(got));
    }
    ::close(channel[0]);
    ::waitpid(child, nullptr, 0);
    return complaint;
}

} // namespace qvtest
