#pragma once
// The text of a private profile file as lines, with lookups and edits that leave every other line as it
// was. Section and key names compare without case; blanks around names and values do not count.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::profile {

class Document {
public:
    explicit Document(std::string_view text);

    std::optional<std::string> value(std::string_view section, std::string_view key) const;
    std::vector<std::string> sectionNames() const;
    std::vector<std::string> keyNames(std::string_view section) const;

    // Each returns whether the text changed.
    bool set(std::string_view section, std::string_view key, std::string_view value);
    bool removeKey(std::string_view section, std::string_view key);
    bool removeSection(std::string_view section);

    std::string text() const;

private:
    struct Range {
        size_t header;
        size_t end; // one past the section's last line
    };
    std::optional<Range> find(std::string_view section) const;
    std::optional<size_t> findKey(const Range& range, std::string_view key) const;

    std::vector<std::string> m_lines;
    std::string m_lineEnd = "\n";
    bool m_endsWithLineEnd = true;
};

} // namespace qv::profile
