#include "dialogs/tips_file.h"

#include <cstdio>
#include <filesystem>
#include <limits>

namespace {

constexpr std::size_t kMaxTipLength = 255;

// Reads one line: true when it ended with a line break, false at the end of the file.
bool readLine(std::FILE* file, std::string* line) {
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        if (c == '\n') {
            return true;
        }
        if (line && line->size() < kMaxTipLength) {
            line->push_back(static_cast<char>(c));
        }
    }
    return false;
}

// Only a plain file is read: a folder, a pipe or a device would give no tips or never end.
class OpenFile {
public:
    explicit OpenFile(const std::string& name)
        : m_file(std::filesystem::is_regular_file(name) ? std::fopen(name.c_str(), "r") : nullptr) {}
    ~OpenFile() {
        if (m_file) {
            std::fclose(m_file);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    std::FILE* get() const { return m_file; }

private:
    std::FILE* m_file;
};

} // namespace

std::optional<int16_t> CountTips(const std::string& fileName) {
    const OpenFile file(fileName);
    if (!file.get()) {
        return std::nullopt;
    }
    int16_t count = 1;
    while (readLine(file.get(), nullptr) && count < std::numeric_limits<int16_t>::max()) {
        ++count;
    }
    return count;
}

std::optional<std::string> ReadTip(const std::string& fileName, int16_t index) {
    const OpenFile file(fileName);
    if (!file.get()) {
        return std::nullopt;
    }
    for (int16_t line = 0;; ++line) {
        std::string tip;
        const bool more = readLine(file.get(), &tip);
        if (line == index) {
            return tip;
        }
        if (!more) {
            return std::string();
        }
    }
}
