#include "text_line_reader.h"

#include <algorithm>
#include <cstring>

namespace qv::hooks {

namespace {
constexpr std::size_t kReadSize = 1 << 16;
}

TextLineReader::TextLineReader(FileReader& file) : m_file(file), m_raw(kReadSize), m_text(2 * kReadSize + 2) {}

bool TextLineReader::fill() {
    if (m_atEnd) {
        return false;
    }
    std::memmove(m_text.data(), m_text.data() + m_begin, m_end - m_begin);
    m_end -= m_begin;
    m_begin = 0;
    const std::size_t got = m_file.read(m_raw.data(), m_raw.size());
    if (got == 0) {
        m_atEnd = true;
        if (m_pendingReturn) {
            m_text[m_end++] = '\r';
            m_pendingReturn = false;
        }
        return m_end > 0;
    }
    const char* raw = m_raw.data();
    const char* const rawEnd = raw + got;
    while (raw < rawEnd) {
        if (m_pendingReturn && *raw != '\n') {
            m_text[m_end++] = '\r';
        }
        m_pendingReturn = false;
        // Copies up to the next CR at once; the CR waits until the next byte tells whether it ends a line.
        const auto* cr = static_cast<const char*>(std::memchr(raw, '\r', static_cast<std::size_t>(rawEnd - raw)));
        const char* copyEnd = cr ? cr : rawEnd;
        std::memcpy(m_text.data() + m_end, raw, static_cast<std::size_t>(copyEnd - raw));
        m_end += static_cast<std::size_t>(copyEnd - raw);
        m_pendingReturn = cr != nullptr;
        raw = cr ? cr + 1 : rawEnd;
    }
    return true;
}

bool TextLineReader::next(std::string_view& piece, bool& startsLine) {
    const char* lineEnd = nullptr;
    for (;;) {
        const std::size_t available = std::min(m_end - m_begin, kPieceLength);
        lineEnd = static_cast<const char*>(std::memchr(m_text.data() + m_begin, '\n', available));
        if (lineEnd || m_end - m_begin >= kPieceLength || !fill()) {
            break;
        }
    }
    if (m_begin == m_end) {
        return false;
    }
    const std::size_t length = lineEnd ? static_cast<std::size_t>(lineEnd - (m_text.data() + m_begin)) + 1
                                       : std::min(m_end - m_begin, kPieceLength);
    piece = std::string_view(m_text.data() + m_begin, length);
    m_begin += length;
    startsLine = m_atLineStart;
    m_atLineStart = piece.back() == '\n';
    return true;
}

} // namespace qv::hooks
