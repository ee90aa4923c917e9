#pragma once
// The texts of the five status lines: 0 activity, 1 event time, 2 message name, 3 progress, 4 errors.
#include <cstddef>
#include <cstdint>

namespace qv::hooks {

class StatusLines {
public:
    static constexpr int kLines = 5;
    static constexpr int kErrorLine = 4;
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
