#pragma once
// Macro files as the commands read and write them: a macro (the header and its events) or a text
// event list, told apart by what the file holds rather than by its name.
#include <macro_options.h>

#include <string>

// Whether the name ends in ".txt", in any case: such a file is written as a text event list.
bool IsTextListName(const std::string& path);

// Loads the file into the engine's list, replacing what it held. A macro's header goes to options;
// a text event list leaves options as they are. False with a one-line reason in error.
bool LoadMacroOrList(const std::string& path, MacroOptions& options, std::string& error);

// Writes the engine's list to the file: a text event list when IsTextListName, else a macro with the
// header options. False with a one-line reason in error.
bool SaveMacroOrList(const std::string& path, MacroOptions& options, std::string& error);

// The number of events in the engine's list and the milliseconds from its first to its last.
struct ListSpan {
    uint32_t events = 0;
    uint32_t milliseconds = 0;
};
ListSpan CurrentListSpan();
// "1.250 s"
std::string SecondsText(uint32_t milliseconds);
