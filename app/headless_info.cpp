// quorvex info: what a macro's header says and how long it plays.
#include "app/globals.h"
#include "app/headless_command.h"
#include "app/headless_macro_files.h"

#include <macro_fields.h>

#include <cstdio>
#include <filesystem>
#include <utility>

namespace {

constexpr std::pair<uint16_t, const char*> kOptionNames[] = {
    {OPT_QUIT_ON_STOP, "quit at the end"},
    {OPT_NEVER_EDIT, "never edit"},
    {OPT_MIN_ON_PLAY, "minimise on play"},
    {OPT_SHELL_EXECUTE, "open with the desktop"},
    {OPT_PLAY_FAST, "play fast"},
    {OPT_SHOW_DESCRIPTION, "show the description"},
    {OPT_ALWAYS_ON_TOP, "always on top"},
    {OPT_MIN_ON_RECORD, "minimise on record"},
    {OPT_LOOP, "loop"},
    {OPT_RECORD_KEYBOARD, "record the keyboard"},
    {OPT_RECORD_MOUSE, "record the mouse"},
    {OPT_RELATIVE_TO_APP, "relative to the application"},
    {OPT_WAIT_SCHEDULE_TIME, "wait for the scheduled time"},
    {OPT_STOP_AT_SCHEDULE_TIME, "stop at the scheduled time"},
};

std::string optionsText(uint16_t flags) {
    std::string text;
    for (const auto& [bit, name] : kOptionNames) {
        if (flags & bit) {
            text += (text.empty() ? "" : ", ") + std::string(name);
        }
    }
    return text.empty() ? "none" : text;
}

std::string orNone(const std::string& text) {
    return text.empty() ? "none" : text;
}

} // namespace

int RunInfo(const std::string& path) {
    MacroOptions macro = g_options;
    std::string error;
    if (!LoadMacroOrList(path, macro, error)) {
        return ReportFailure(error);
    }
    const ListSpan span = CurrentListSpan();
    std::error_code failure;
    const auto bytes = std::filesystem::file_size(path, failure);
    const bool isMacro = std::string(macro.magic, sizeof macro.magic) == std::string(kMacroMagic, sizeof kMacroMagic);
    std::printf("File:          %s (%s, %ju bytes)\n", path.c_str(), isMacro ? "macro" : "text event list",
                static_cast<uintmax_t>(failure ? 0 : bytes));
    if (isMacro) {
        std::printf("Description:   %s\n", FieldText(macro.description).c_str());
        std::printf("Options:       %s\n", optionsText(macro.flags).c_str());
        std::printf("Execute first: %s\n", orNone(FieldText(macro.executeFirst)).c_str());
        std::printf("Wait window:   %s\n", orNone(FieldText(macro.waitWindowCaption)).c_str());
        std::printf("Screen size:   %d x %d\n", int32_t{macro.screenWidth}, int32_t{macro.screenHeight});
        if (macro.keystrokesOnly == 1) {
            std::printf("Keystrokes:    %s\n", FieldText(macro.keystrokes).c_str());
        }
    }
    std::printf("Events:        %u\n", span.events);
    std::printf("Duration:      %s\n", SecondsText(span.milliseconds).c_str());
    return kExitDone;
}
