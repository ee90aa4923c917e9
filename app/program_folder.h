#pragma once
// The files that come with the program (player template, help, tips) are found from its executable, so
// the program works from any current directory; file names inside macros still mean the current one.
// Installed, the program is in bin/ and its files in lib/quorvex/ and share/quorvex/ beside bin/; in a
// build or a folder of its own, they lie beside it.
#include <string>

// The folder of the running executable, whole.
std::string ProgramFolder();
// The file name that came with the program: beside it, else in lib/quorvex/ or share/quorvex/ of its
// install prefix when there; beside it when it is nowhere yet. An absolute name stays as it is.
std::string BesideProgram(const std::string& name);
