#pragma once
// The text fields of MacroOptions. A header read from a file may hold a field without its NUL (a
// damaged or crafted file): its text is then all of the field's bytes, never read past the field.
#include <cstddef>
#include <cstring>
#include <string>

template <std::size_t N> std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// Copies text into a text field, cut to fit and always ended.
template <std::size_t N> void CopyText(char (&field)[N], const std::string& text) {
    std::strncpy(field, text.c_str(), N - 1);
    field[N - 1] = '\0';
}
