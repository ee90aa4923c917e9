#pragma once
// Icon resources: "icons/<name>.png" (or .xpm, .svg, .ico) under the resource root.
#include <QIcon>

#include <string>

namespace qv::ui {

// A null icon when there is none.
QIcon loadIconResource(const std::string& name);

} // namespace qv::ui
