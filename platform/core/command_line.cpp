#include "core/command_line.h"

#include <optional>

namespace qv {

std::vector<std::string> splitCommandLine(std::string_view line) {
    std::vector<std::string> arguments;
    std::optional<std::string> current; // engaged once an argument has begun, even an empty ""
    char quote = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        const bool hasNext = i + 1 < line.size();
        if (quote == '\'') {
            if (c == '\'') {
                quote = 0;
            } else {
                *current += c;
            }
        } else if (quote == '"') {
            if (c == '"') {
                quote = 0;
            } else if (c == '\\' && hasNext && std::string_view("\"\\$`").find(line[i + 1]) != std::string_view::npos) {
                *current += line[++i];
            } else {
                *current += c;
            }
        } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            if (current) {
                arguments.push_back(std::move(*current));
                current.reset();
            }
        } else {
            if (!current) {
                current.emplace();
            }
            if (c == '\'' || c == '"') {
                quote = c;
            } else if (c == '\\' && hasNext) {
                *current += line[++i];
            } else {
                *current += c;
            }
        }
    }
    if (current) {
        arguments.push_back(std::move(*current));
    }
    return arguments;
}

} // namespace qv
