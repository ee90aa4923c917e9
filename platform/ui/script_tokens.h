#pragma once
// Tokens of a resource script: strings, numbers, names and punctuation, with their line numbers.
#include <qvplatform/types.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace qv::ui {

struct Token {
    enum Kind { String, Number, Name, Punctuation, End } kind;
    std::string text; // a string's value (escapes done), a name, or the punctuation character
    long value = 0;   // a number's value
    int line = 0;
};

// A parse failure: what was expected and where.
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class TokenStream {
public:
    explicit TokenStream(const std::string& script);

    const Token& peek() const { return m_tokens[m_next]; }
    Token take();
    bool atEnd() const { return peek().kind == Token::End; }
    // The next token is the name (case ignored) or punctuation given: takes it and returns true.
    bool accept(const char* word);
    void expect(const char* word);
    std::string takeString();
    long takeNumber();
    // A number, a known constant name or a "-"-prefixed number.
    long takeValue();
    // "A | B | NOT C | 0x10" applied to start. A term with bits of typeMask (a control's kind, such as
    // BS_TYPEMASK) replaces the kind start has instead of adding to it.
    DWORD takeStyle(DWORD start, DWORD typeMask = 0);
    // BEGIN or "{" / END or "}".
    bool acceptBegin();
    bool acceptEnd();
    [[noreturn]] void fail(const std::string& what) const;

private:
    std::vector<Token> m_tokens;
    std::size_t m_next = 0;
};

// The value of a constant name (WS_, DS_, BS_, ES_, SS_, LBS_, CBS_, VK_, IDOK, IDC_STATIC, ...).
std::optional<long> constantValue(const std::string& name);

} // namespace qv::ui
