// CFileDialog through the answerer.
#include <qvplatform/afx_dialog.h>

#include <filesystem>

CFileDialog::CFileDialog(BOOL openFileDialog, const char* defaultExtension, const char* fileName, DWORD flags,
                         const char* filter, CWnd* parent)
    : m_open(openFileDialog), m_defaultExtension(defaultExtension ? defaultExtension : ""),
      m_fileName(fileName ? fileName : ""), m_flags(flags), m_filter(filter ? filter : ""), m_parent(parent) {}

int CFileDialog::DoModal() {
    const std::optional<std::string> path =
        qv::ui::answerer().fileDialog({m_parent ? m_parent->m_hWnd : nullptr, bool(m_open), m_title, m_defaultExtension,
                                       m_fileName, m_filter, m_flags});
    if (!path || path->empty()) {
        return IDCANCEL;
    }
    m_path = *path;
    // A name typed without an extension gets the default one; a file that exists is taken as it is named
    // (programs here have no extension).
    std::error_code missing;
    if (!m_defaultExtension.empty() && std::filesystem::path(m_path).extension().empty() &&
        !(m_open && std::filesystem::is_regular_file(m_path, missing))) {
        m_path += "." + m_defaultExtension;
    }
    // As with the system's dialogs, the chosen file's folder becomes the current one unless asked not to.
    if (!(m_flags & OFN_NOCHANGEDIR)) {
        std::error_code ignored;
        const std::filesystem::path folder = std::filesystem::absolute(m_path, ignored).parent_path();
        std::filesystem::current_path(folder, ignored);
    }
    return IDOK;
}

std::string CFileDialog::GetFileName() const {
    return std::filesystem::path(m_path).filename().string();
}

std::string CFileDialog::GetFileTitle() const {
    return std::filesystem::path(m_path).stem().string();
}

std::string CFileDialog::GetFileExt() const {
    const std::string extension = std::filesystem::path(m_path).extension().string();
    return extension.empty() ? extension : extension.substr(1);
}
