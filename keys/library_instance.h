#pragma once
// The library's instance handle, kept by LIBMAIN and given to the hook it installs.
#include <qvplatform/types.h>

namespace qv::keys {

HINSTANCE libraryInstance();
void setLibraryInstance(HINSTANCE instance);

} // namespace qv::keys
