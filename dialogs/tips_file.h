#pragma once
// The tips file: one tip per line. Each line read gives one tip, up to 255 characters of it (the rest of
// a longer line is skipped), so a file that ends with a line break has a last, empty tip and an empty
// file has one empty tip.
#include <cstdint>
#include <optional>
#include <string>

// The number of tips, at most 32767 (the tips after that are never shown); nothing when the file cannot
// be opened.
std::optional<int16_t> CountTips(const std::string& fileName);
// Tip number index (from 0); nothing when the file cannot be opened, "" past its end.
std::optional<std::string> ReadTip(const std::string& fileName, int16_t index);
