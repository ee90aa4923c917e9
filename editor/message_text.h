#pragma once
// The text of a message file as the dialog shows it.
#include <string>
#include <string_view>

// The bytes up to the first NUL. Text that is not UTF-8 is taken as Latin-1, so every byte shows as
// a character; a character cut at the end of the bytes is left out.
std::string MessageTextOf(std::string_view bytes);
