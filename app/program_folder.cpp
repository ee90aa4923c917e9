#include "app/program_folder.h"

#include <qvplatform/resources.h>

#include <climits>
#include <filesystem>

std::string ProgramFolder() {
    char path[PATH_MAX] = {};
    GetModuleFileName(nullptr, path, sizeof path);
    return std::filesystem::path(path).parent_path().string();
}

std::string BesideProgram(const std::string& name) {
    return std::filesystem::path(name).is_absolute() ? name : ProgramFolder() + "/" + name;
}
