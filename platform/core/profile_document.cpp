#include "core/profile_document.h"

#include <strings.h>

namespace qv::profile {

namespace {

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// An empty name ("[]", or a blank one asked for) has no characters to compare, and may have no data.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || ::strncasecmp(a.data(), b.data(), a.size()) == 0);
}

// "[name]" with optional blanks; a missing ']' takes the rest of the line as the name.
std::optional<std::string_view> sectionOf(std::string_view line) {
    const std::string_view text = trimmed(line);
    if (text.empty() || text.front() != '[') {
        return std::nullopt;
    }
    const auto close = text.find(']');
    return trimmed(text.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
}

bool isComment(std::string_view line) {
    const std::string_view text = trimmed(line);
    return !text.empty() && text.front() == ';';
}

struct Entry {
    std::string_view key;
    std::string_view value;
};

std::optional<Entry> entryOf(std::string_view line) {
    if (isComment(line) || sectionOf(line)) {
        return std::nullopt;
    }
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view key = trimmed(line.substr(0, equals));
    if (key.empty()) {
        return std::nullopt;
    }
    return Entry{key, trimmed(line.substr(equals + 1))};
}

} // namespace

Document::Document(std::string_view text) {
    const auto firstBreak = text.find('\n');
    if (firstBreak != std::string_view::npos && firstBreak > 0 && text[firstBreak - 1] == '\r') {
        m_lineEnd = "\r\n";
    }
    m_endsWithLineEnd = text.empty() || text.back() == '\n';
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        m_lines.emplace_back(line);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    }
}

std::optional<Document::Range> Document::find(std::string_view section) const {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const auto name = sectionOf(m_lines[i]);
        if (!name || !sameName(*name, trimmed(section))) {
            continue;
        }
        size_t end = i + 1;
        while (end < m_lines.size() && !sectionOf(m_lines[end])) {
            ++end;
        }
        return Range{i, end};
    }
    return std::nullopt;
}

std::optional<size_t> Document::findKey(const Range& range, std::string_view key) const {
    for (size_t i = range.header + 1; i < range.end; ++i) {
        const auto entry = entryOf(m_lines[i]);
        if (entry && sameName(entry->key, trimmed(key))) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::string> Document::value(std::string_view section, std::string_view key) const {
    const auto range = find(section);
    const auto line = range ? findKey(*range, key) : std::nullopt;
    if (!line) {
        return std::nullopt;
    }
    return std::string(entryOf(m_lines[*line])->value);
}

std::vector<std::string> Document::sectionNames() const {
    std::vector<std::string> names;
    for (const auto& line : m_lines) {
        if (const auto name = sectionOf(line)) {
            names.emplace_back(*name);
        }
    }
    return names;
}

std::vector<std::string> Document::keyNames(std::string_view section) const {
    std::vector<std::string> names;
    if (const auto range = find(section)) {
        for (size_t i = range->header + 1; i < range->end; ++i) {
            if (const auto entry = entryOf(m_lines[i])) {
                names.emplace_back(entry->key);
            }
        }
    }
    return names;
}

bool Document::set(std::string_view section, std::string_view key, std::string_view value) {
    const auto range = find(section);
    if (!range) {
        if (!m_lines.empty() && !trimmed(m_lines.back()).empty()) {
            m_lines.emplace_back();
        }
        // Appended piece by piece: "[" + a temporary string makes GCC 12 warn of an overlap (-Wrestrict).
        std::string header = "[";
        header.append(trimmed(section)).append("]");
        m_lines.push_back(std::move(header));
        m_lines.push_back(std::string(trimmed(key)) + "=" + std::string(value));
        m_endsWithLineEnd = true;
        return true;
    }
    if (const auto line = findKey(*range, key)) {
        // The key keeps the spelling it has in the file.
        std::string replacement = std::string(entryOf(m_lines[*line])->key) + "=" + std::string(value);
        if (replacement == m_lines[*line]) {
            return false;
        }
        m_lines[*line] = std::move(replacement);
        return true;
    }
    // A new key goes after the section's last line that is not blank.
    size_t at = range->end;
    while (at > range->header + 1 && trimmed(m_lines[at - 1]).empty()) {
        --at;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at),
                   std::string(trimmed(key)) + "=" + std::string(value));
    if (at == m_lines.size() - 1) {
        m_endsWithLineEnd = true;
    }
    return true;
}

bool Document::removeKey(std::string_view section, std::string_view key) {
    const auto range = find(section);
    const auto line = range ? findKey(*range, key) : std::nullopt;
    if (!line) {
        return false;
    }
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(*line));
    return true;
}

bool Document::removeSection(std::string_view section) {
    const auto range = find(section);
    if (!range) {
        return false;
    }
    m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(range->header),
                  m_lines.begin() + static_cast<std::ptrdiff_t>(range->end));
    return true;
}

std::string Document::text() const {
    std::string out;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i];
        if (i + 1 < m_lines.size() || m_endsWithLineEnd) {
            out += m_lineEnd;
        }
    }
    return out;
}

} // namespace qv::profile
