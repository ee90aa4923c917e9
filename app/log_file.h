#pragma once
// The program's log: one line of plain text per notable step. The file is never held open between
// two calls, so every line is on disk as soon as it is written.
#include <cstdint>
#include <string>
#include <vector>

class CLogFile {
public:
    // Mode 1 empties the file, any other mode keeps it; returns the new error flag (0: it opened).
    int16_t Open(int16_t mode, const std::string& name);
    // Appends text and a line break; a file that cannot be opened drops the line. Returns 1.
    int16_t WriteLine(const std::string& text);
    // From Hold on, lines are kept aside; Release writes them out (write) or forgets them. For steps
    // that repeat the same lines many times over, whose lines matter only when something went wrong.
    void Hold();
    void Release(bool write);

    const std::string& FileName() const { return m_strFileName; }
    int16_t Error() const { return m_bError; }

private:
    std::string m_strFileName;
    int16_t m_bError = 0;
    bool m_bHeld = false;
    std::vector<std::string> m_heldLines;
};
