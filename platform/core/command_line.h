#pragma once
// Splitting a command line into arguments the way a shell does, without any of its expansions.
#include <string>
#include <string_view>
#include <vector>

namespace qv {

// Blanks separate arguments; 'single quotes' keep everything, "double quotes" keep everything but
// \" \\ \$ and \`; outside quotes a backslash keeps the next character. An unterminated quote runs to the
// end of the line. Nothing else is special: ; | & $( ) < > * are ordinary characters.
std::vector<std::string> splitCommandLine(std::string_view line);

} // namespace qv
