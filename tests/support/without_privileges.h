#pragma once
// Permission bits do not stop root, so as root checks of what a user may not do run in a child process
// that has become "nobody" (uid and gid 65534); folder is opened to it first.
#include <functional>
#include <string>

namespace qvtest {

inline constexpr unsigned kNobody = 65534;

// Runs checks, in such a child when the process is root. Returns the checks' complaint, "" when they
// all held.
std::string withoutPrivileges(const std::string& folder, const std::function<std::string()>& checks);

} // namespace qvtest
