#pragma once
// The X11 journal backend: records with the RECORD extension, plays with XTEST.
#include <qvplatform/journal.h>

#include <memory>
#include <string>

namespace qv::journal {

// Opens the display named by DISPLAY and checks the extensions the backend needs. Returns nullptr
// and a one-line reason when they are not there.
std::unique_ptr<Backend> openX11Backend(std::string& whyNot);

} // namespace qv::journal
