#include <qvplatform/profile.h>

#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <unistd.h>

namespace qv {

namespace {

std::string configHome() {
    // Only an absolute $XDG_CONFIG_HOME counts; a relative one is ignored as the base-directory rules say.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        return config;
    }
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = ::getpwuid(::getuid());
        home = user ? user->pw_dir : "/tmp";
    }
    return std::string(home) + "/.config";
}

} // namespace

std::string profilePath(const char* fileName) {
    if (!fileName) {
        return {};
    }
    if (std::strchr(fileName, '/')) {
        return fileName;
    }
    return configHome() + "/quorvex/" + fileName;
}

} // namespace qv
