#pragma once
// The files that come with the program (player template, help, tips) lie beside its executable, so
// the program works from any current directory; file names inside macros still mean the current one.
#include <string>

// The folder of the running executable, whole.
std::string ProgramFolder();
// name in the program's folder; an absolute name stays as it is.
std::string BesideProgram(const std::string& name);
