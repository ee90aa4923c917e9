#pragma once
// Reads a text file as the importer sees it: in text mode (CR LF becomes LF) and in pieces of at most
// 98 characters, each ending at a line break or where a longer line is cut.
#include "file_reader.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace qv::hooks {

class TextLineReader {
public:
    static constexpr std::size_t kPieceLength = 98;

    explicit TextLineReader(FileReader& file);

    // The next piece; false at the end of the file. startsLine: the piece begins a line (it is not
    // the rest of a longer line).
    bool next(std::string_view& piece, bool& startsLine);

private:
    // Reads more of the file, turning CR LF into LF; false at the end of the file.
    bool fill();

    FileReader& m_file;
    std::vector<char> m_raw;
    std::vector<char> m_text;
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
    bool m_pendingReturn = false; // a CR at the end of the last read, not yet known to end a line
    bool m_atEnd = false;
    bool m_atLineStart = true;
};

} // namespace qv::hooks
