#include "ui/script_preprocessor.h"

#include <cctype>
#include <vector>

namespace qv::ui {
namespace {

// Deeper includes than this are taken as a header including itself.
constexpr int kIncludeDepth = 16;

std::string trimmed(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t\r");
    if (begin == std::string::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(" \t\r") - begin + 1);
}

class Preprocessor {
public:
    explicit Preprocessor(const IncludeReader& read) : m_read(read) {}

    // Handles the directives of text; keeps the other lines when keepText (the script), drops them
    // for a header. A directive goes on over the next line while its line ends in a backslash.
    std::string run(const std::string& text, bool keepText, int depth) {
        std::vector<std::string> lines;
        for (std::size_t at = 0;;) {
            const std::size_t end = text.find('\n', at);
            lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
            if (end == std::string::npos) {
                break;
            }
            at = end + 1;
        }
        std::string kept;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            kept += i > 0 ? "\n" : "";
            std::string directive = trimmed(lines[i]);
            if (directive.empty() || directive.front() != '#') {
                kept += keepText ? lines[i] : "";
                continue;
            }
            while (directive.back() == '\\' && i + 1 < lines.size()) {
                directive.pop_back();
                directive += " " + trimmed(lines[++i]);
                kept += '\n';
            }
            handle(trimmed(directive.substr(1)), depth);
        }
        return kept;
    }

    std::unordered_map<std::string, std::string> defines;

private:
    void handle(const std::string& directive, int depth) {
        std::size_t nameEnd = 0;
        while (nameEnd < directive.size() && std::isalpha(static_cast<unsigned char>(directive[nameEnd]))) {
            ++nameEnd;
        }
        const std::string keyword = directive.substr(0, nameEnd);
        const std::string rest = trimmed(directive.substr(nameEnd));
        if (keyword == "define") {
            define(rest);
        } else if (keyword == "include") {
            include(rest, depth);
        }
    }

    void define(const std::string& rest) {
        std::size_t end = 0;
        while (end < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '_')) {
            ++end;
        }
        if (end == 0 || (end < rest.size() && rest[end] == '(')) {
            return; // a macro with arguments means nothing to a script
        }
        defines[rest.substr(0, end)] = trimmed(rest.substr(end));
    }

    // A file that cannot be read adds nothing: a name it should have given is then unknown where
    // the script uses it (a header's own C++ includes are not found either).
    void include(const std::string& rest, int depth) {
        const char close = rest.empty() ? '\0' : rest.front() == '"' ? '"' : rest.front() == '<' ? '>' : '\0';
        const std::size_t end = close ? rest.find(close, 1) : std::string::npos;
        if (end == std::string::npos || depth >= kIncludeDepth) {
            return;
        }
        if (const std::optional<std::string> text = m_read(rest.substr(1, end - 1))) {
            run(*text, false, depth + 1);
        }
    }

    const IncludeReader& m_read;
};

} // namespace

Preprocessed preprocess(const std::string& script, const IncludeReader& read) {
    Preprocessor preprocessor(read);
    Preprocessed result;
    result.text = preprocessor.run(script, true, 0);
    result.defines = std::move(preprocessor.defines);
    return result;
}

} // namespace qv::ui
