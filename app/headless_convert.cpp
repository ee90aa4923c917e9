// quorvex convert: a macro to a text event list or back.
#include "app/globals.h"
#include "app/headless_command.h"
#include "app/headless_macro_files.h"

#include <filesystem>

int RunConvert(const std::string& input, const std::string& output) {
    std::error_code failure;
    if (std::filesystem::equivalent(input, output, failure)) {
        return ReportFailure(output + ": is the input itself");
    }
    MacroOptions macro = g_options;
    // A macro written over keeps its options: a list exported, edited and converted back changes the
    // events only.
    if (std::string notAMacro; !IsTextListName(output) && std::filesystem::exists(output)) {
        LoadMacroOrList(output, macro, notAMacro);
    }
    if (std::string error; !LoadMacroOrList(input, macro, error)) {
        return ReportFailure(error);
    }
    if (CurrentListSpan().events == 0) {
        return ReportFailure(input + ": holds no events");
    }
    if (std::string error; !SaveMacroOrList(output, macro, error)) {
        return ReportFailure(error);
    }
    return kExitDone;
}
