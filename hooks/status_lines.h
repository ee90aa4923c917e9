#pragma once
// The texts of the five status lines (status_line.h).
#include <cstddef>
#include <cstdint>

#include <status_line.h>

namespace qv::hooks {

class StatusLines {
public:
    static constexpr int kLines = STATUS_LINES;
    static constexpr int kErrorLine = STATUS_ERROR;
    static constexpr std::size_t kLineSize = 128; // 127 characters and the NUL

    static bool valid(int line) { return line >= 0 && line < kLines; }

    // Stores text (cut to 127 characters) as line's text. A write to any other line empties the error
    // line's text, so an error stays on screen only until the panel is next repainted.
    void store(int line, const char* text);
    const char* text(int line) const { return m_text[line]; }
    void clear();

private:
    char m_text[kLines][kLineSize] = {};
};

} // namespace qv::hooks
