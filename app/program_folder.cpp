#include "app/program_folder.h"

#include <qvplatform/resources.h>

#include <climits>
#include <filesystem>

namespace {

// Where an installed program's files are, from its bin/.
constexpr const char* kInstalledFolders[] = {"../" QUORVEX_LIBRARY_DIR, "../" QUORVEX_DATA_DIR};

} // namespace

std::string ProgramFolder() {
    char path[PATH_MAX] = {};
    GetModuleFileName(nullptr, path, sizeof path);
    return std::filesystem::path(path).parent_path().string();
}

std::string BesideProgram(const std::string& name) {
    if (std::filesystem::path(name).is_absolute()) {
        return name;
    }
    const std::filesystem::path folder = ProgramFolder();
    const std::string beside = (folder / name).string();
    std::error_code failure;
    if (std::filesystem::exists(beside, failure)) {
        return beside;
    }
    for (const char* installed : kInstalledFolders) {
        const std::filesystem::path candidate = (folder / installed / name).lexically_normal();
        if (std::filesystem::exists(candidate, failure)) {
            return candidate.string();
        }
    }
    return beside;
}
