#pragma once
// Text for typing tests and benchmarks of characters that no key of the US layout types.
#include <string>

namespace qvtest {

// 200 distinct characters in UTF-8: accented Latin letters, Greek, Cyrillic, arrows and mathematical
// signs, far more than a keymap has spare keycodes.
std::string distinctKeylessCharacters();

} // namespace qvtest
