#include "status_lines.h"

#include <cstring>

namespace qv::hooks {

void StatusLines::store(int line, const char* text) {
    const std::size_t length = text ? strnlen(text, kLineSize - 1) : 0;
    if (length > 0) {
        std::memcpy(m_text[line], text, length);
    }
    m_text[line][length] = '\0';
    if (line != kErrorLine) {
        m_text[kErrorLine][0] = '\0';
    }
}

void StatusLines::clear() {
    for (auto& text : m_text) {
        text[0] = '\0';
    }
}

} // namespace qv::hooks
