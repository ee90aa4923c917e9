#pragma once
// The preprocessor lines of a resource script: "#define NAME value" and "#include "header"", so that a
// script and the C++ code share one header of ids. An included header counts only for its own
// #define and #include lines (the rest of it is C++ and skipped, an #include it cannot find too);
// other directives (#pragma, #if, ...) are ignored.
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

namespace qv::ui {

// The text of an included file by the name written in the directive; nothing when there is none.
using IncludeReader = std::function<std::optional<std::string>(const std::string& name)>;

struct Preprocessed {
    std::string text; // the script with its directive lines emptied (line numbers stay)
    std::unordered_map<std::string, std::string> defines; // name -> replacement text
};

Preprocessed preprocess(const std::string& script, const IncludeReader& read);

} // namespace qv::ui
