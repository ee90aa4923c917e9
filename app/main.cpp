#include "app/command_line_options.h"
#include "app/compiled_marker.h"
#include "app/headless_command.h"
#include "app/quorvex_window.h"

#include "resources/app_strings.h"

#include <qvplatform/display_warm_up.h>

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <optional>
#include <string>
#include <vector>

// The string table is in place before the application object takes its title from it.
static const bool g_stringsRegistered = (RegisterAppStrings(), true);

namespace {

// Loads the window part and runs it; command: the command it runs instead of the window, or nullptr;
// playsAtOnce: the window plays a macro as soon as it is up (its journal is opened meanwhile).
// Its functions and those of the libraries it brings are bound at their first call: binding them all
// at once would look up thousands that a start never calls (the toolkit's own libraries bind at once
// whatever is asked).
int runWindowPart(int argc, char** argv, const CommandLineOptions* command, bool playsAtOnce = false) {
    std::optional<qv::journal::DisplayWarmUp> display;
    if (!command) {
        display.emplace(playsAtOnce);
    }
    void* library = dlopen(kWindowLibrary, RTLD_LAZY);
    display.reset(); // the window part takes the connection over
    const auto entry = library ? reinterpret_cast<WindowEntry>(dlsym(library, kWindowEntry)) : nullptr;
    if (!entry) {
        std::fprintf(stderr, "quorvex: cannot load the window part of the program: %s\n", dlerror());
        return kExitError;
    }
    return entry(argc, argv, command);
}

} // namespace

int main(int argc, char** argv) {
    // A compiled macro program plays its own macro whatever it is given.
    if (IsCompiledMarker(LoadCompiledMarker())) {
        return runWindowPart(argc, argv, nullptr, true);
    }
    const ParsedCommandLine parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.ok) {
        std::fprintf(stderr, "quorvex: %s\nTry 'quorvex --help' for more information.\n", parsed.error.c_str());
        return kExitUsage;
    }
    switch (parsed.options.kind) {
    case CommandKind::Help:
        std::fputs(UsageText(), stdout);
        return kExitDone;
    case CommandKind::Version:
        std::fputs(VersionText().c_str(), stdout);
        return kExitDone;
    case CommandKind::Window:
        return runWindowPart(argc, argv, nullptr, !parsed.options.macroArgument.empty());
    case CommandKind::Play:
    case CommandKind::Send:
        RunWithoutWindows(parsed.options);
    case CommandKind::Convert:
    case CommandKind::Info:
        // Files alone need no display; with one, a new macro's header takes its size.
        if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) {
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        break;
    default:
        break;
    }
    return runWindowPart(argc, argv, &parsed.options);
}
