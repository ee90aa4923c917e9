#pragma once
// The keys that are down on the display now, whichever device or client pressed them.
#include <vector>

namespace qv::x11 {

// X keycodes of the keys down on the display DISPLAY names; none when no display opens.
std::vector<unsigned> keycodesDown();

} // namespace qv::x11
