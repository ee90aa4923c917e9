#pragma once
// The characters of a keystroke script. Scripts are UTF-8; a byte that does not start a well-formed
// UTF-8 sequence stands for its Windows-1252 character, so scripts written in the old 8-bit code page
// still type what their author meant.
#include <string>
#include <string_view>

namespace qv::keys {

// A NUL ends the script. A CR LF line break, as some systems save a text, is one line break (LF), so
// that it types one Enter like a lone CR or LF.
std::u32string decodeScript(std::string_view script);

} // namespace qv::keys
