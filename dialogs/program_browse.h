#pragma once
// The "Browse..." of a program or document to start first: a file-open dialog offering programs.
#include <qvplatform/afxwin.h>

#include <string>

// On confirmation the chosen full path becomes path and every control of dialog is loaded again from
// its members; cancelling changes nothing.
void BrowseForProgram(CDialog& dialog, std::string& path);
