#pragma once
// The names of window messages, as string resources of the library.
#include <qvplatform/types.h>

namespace qv::hooks {

// Registers the message-name table as the string table of module.
void registerMessageNames(HINSTANCE module);

} // namespace qv::hooks
