#pragma once
// A fresh directory for one test, removed with everything in it when the test ends.
#include <string>
#include <vector>

namespace qvtest {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    // path() + "/" + name
    std::string file(const std::string& name) const;
    // Writes bytes to file(name) and returns that path.
    std::string write(const std::string& name, const std::string& bytes) const;
    // The whole content of a file ("" when it cannot be read).
    static std::string read(const std::string& path);
    // The lines of a file without their line breaks (none when it cannot be read).
    static std::vector<std::string> readLines(const std::string& path);

private:
    std::string m_path;
};

} // namespace qvtest
