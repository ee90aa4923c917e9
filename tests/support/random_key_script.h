#pragma once
// Random keystroke scripts for tests that any script must survive: notation characters, pieces of
// braced keys and counts, and stray bytes, most of them malformed.
#include <random>
#include <string>

namespace qvtest {

std::string randomKeyScript(std::mt19937& random, std::size_t maxPieces);

} // namespace qvtest
