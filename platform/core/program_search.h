#pragma once
// Finding the file of a program the way the command shell does, on $PATH.
#include <string>

namespace qv {

struct ProgramSearch {
    std::string path; // empty when no program was found
    int error = 0;    // errno that tells why: ENOENT, ENOTDIR (a folder is missing) or EACCES
};

// A name with a '/' is taken as it is; a bare name is looked up in the folders of $PATH.
ProgramSearch findProgram(const std::string& name);

} // namespace qv
