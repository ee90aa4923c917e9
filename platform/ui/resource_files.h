#pragma once
// Icon and cursor resources: files "icons/<name>.png" (or .xpm, .svg, .ico) and "cursors/<name>.png"
// (or .xpm) under the resource root, names and extensions in any case, held for the process behind
// their handles.
#include <qvplatform/user.h>

#include <QCursor>
#include <QIcon>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string>

namespace qv::ui {

// The first file folder/name + extension under the resource root; empty when there is none.
QString findResourceFile(const char* folder, const std::string& name, std::initializer_list<const char*> extensions);

// A header that a resource script includes: "include/<name>" under the resource root, else among the
// program's embedded headers (":/include/<name>"); nothing when neither exists.
std::optional<std::string> readIncludedFile(const std::string& name);

// nullptr when the resource is missing.
HICON iconHandle(const std::string& name);
const QIcon* iconOf(HICON icon);
const QCursor* cursorOf(HCURSOR cursor);

} // namespace qv::ui
