#include "app/log_file.h"

#include <filesystem>
#include <fstream>

int16_t CLogFile::Open(int16_t mode, const std::string& name) {
    // The log stays one file when a file dialog changes the current folder.
    std::error_code ignored;
    m_strFileName = name.empty() ? name : std::filesystem::absolute(name, ignored).string();
    const auto openMode = mode == 1 ? std::ios::out | std::ios::trunc : std::ios::out | std::ios::app;
    std::ofstream file(m_strFileName, openMode | std::ios::binary);
    m_bError = file.is_open() ? 0 : 1;
    return m_bError;
}

int16_t CLogFile::WriteLine(const std::string& text) {
    if (m_bHeld) {
        m_heldLines.push_back(text);
        return 1;
    }
    std::ofstream file(m_strFileName, std::ios::out | std::ios::app | std::ios::binary);
    m_bError = file.is_open() ? 0 : 1;
    if (file.is_open()) {
        file << text << '\n';
    }
    return 1;
}

void CLogFile::Hold() {
    m_bHeld = true;
}

void CLogFile::Release(bool write) {
    m_bHeld = false;
    std::vector<std::string> lines;
    lines.swap(m_heldLines);
    if (write) {
        for (const std::string& line : lines) {
            WriteLine(line);
        }
    }
}
