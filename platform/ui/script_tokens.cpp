#include "ui/script_tokens.h"

#include "ui/resource_files.h"
#include "ui/script_preprocessor.h"

#include <qvplatform/answerer.h>
#include <qvplatform/user.h>

#include <cctype>
#include <cstring>
#include <strings.h>
#include <unordered_map>

namespace qv::ui {
namespace {

bool isNameCharacter(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

std::vector<Token> tokenize(const std::string& script) {
    std::vector<Token> tokens;
    int line = 1;
    std::size_t i = 0;
    const std::size_t n = script.size();
    auto fail = [&line](const char* what) { throw ScriptError("line " + std::to_string(line) + ": " + what); };
    while (i < n) {
        const char c = script[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && i + 1 < n && script[i + 1] == '/') {
            i = script.find('\n', i);
            i = i == std::string::npos ? n : i;
        } else if (c == '/' && i + 1 < n && script[i + 1] == '*') {
            const std::size_t close = script.find("*/", i + 2);
            if (close == std::string::npos) {
                fail("unterminated comment");
            }
            for (std::size_t k = i; k < close; ++k) {
                line += script[k] == '\n';
            }
            i = close + 2;
        } else if (c == '"') {
            std::string text;
            ++i;
            for (;;) {
                if (i >= n || script[i] == '\n') {
                    fail("unterminated string");
                }
                const char d = script[i++];
                if (d == '"') {
                    if (i < n && script[i] == '"') {
                        text += '"';
                        ++i;
                        continue;
                    }
                    break;
                }
                if (d == '\\' && i < n) {
                    const char e = script[i++];
                    text += e == 't' ? '\t' : e == 'n' ? '\n' : e == 'r' ? '\r' : e == 'a' ? '\b' : e;
                    continue;
                }
                text += d;
            }
            tokens.push_back({Token::String, text, 0, line});
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t end = i;
            while (end < n && isNameCharacter(script[end])) {
                ++end;
            }
            std::string digits = script.substr(i, end - i);
            // A trailing L (long) is allowed, as in "0x10L".
            if (digits.size() > 1 && (digits.back() == 'L' || digits.back() == 'l')) {
                digits.pop_back();
            }
            char* stop = nullptr;
            const long value = std::strtol(digits.c_str(), &stop, 0);
            if (*stop != '\0') {
                fail("bad number");
            }
            tokens.push_back({Token::Number, digits, value, line});
            i = end;
        } else if (isNameCharacter(c)) {
            std::size_t end = i;
            while (end < n && isNameCharacter(script[end])) {
                ++end;
            }
            tokens.push_back({Token::Name, script.substr(i, end - i), 0, line});
            i = end;
        } else if (std::strchr(",|{}-()", c)) {
            tokens.push_back({Token::Punctuation, std::string(1, c), 0, line});
            ++i;
        } else {
            fail("unexpected character");
        }
    }
    tokens.push_back({Token::End, "", 0, line});
    return tokens;
}

// Names given by #define stand for their replacement, which may use other such names.
std::vector<Token> substitute(const std::vector<Token>& tokens,
                              const std::unordered_map<std::string, std::string>& defines, int depth = 0) {
    if (defines.empty()) {
        return tokens;
    }
    std::vector<Token> result;
    for (const Token& token : tokens) {
        const auto found = token.kind == Token::Name ? defines.find(token.text) : defines.end();
        if (found == defines.end() || depth > 16) {
            result.push_back(token);
            continue;
        }
        std::vector<Token> replacement = tokenize(found->second);
        replacement.pop_back(); // its End
        for (Token& part : substitute(replacement, defines, depth + 1)) {
            part.line = token.line;
            result.push_back(std::move(part));
        }
    }
    return result;
}

} // namespace

TokenStream::TokenStream(const std::string& script) {
    const Preprocessed preprocessed = preprocess(script, readIncludedFile);
    m_tokens = substitute(tokenize(preprocessed.text), preprocessed.defines);
}

Token TokenStream::take() {
    Token token = m_tokens[m_next];
    if (token.kind != Token::End) {
        ++m_next;
    }
    return token;
}

bool TokenStream::accept(const char* word) {
    const Token& token = peek();
    if ((token.kind == Token::Name || token.kind == Token::Punctuation) && strcasecmp(token.text.c_str(), word) == 0) {
        ++m_next;
        return true;
    }
    return false;
}

void TokenStream::expect(const char* word) {
    if (!accept(word)) {
        fail(std::string("expected ") + word);
    }
}

std::string TokenStream::takeString() {
    if (peek().kind != Token::String) {
        fail("expected a string");
    }
    return take().text;
}

long TokenStream::takeNumber() {
    const bool negative = accept("-");
    if (peek().kind != Token::Number) {
        fail("expected a number");
    }
    const long value = take().value;
    return negative ? -value : value;
}

long TokenStream::takeValue() {
    if (peek().kind == Token::Name) {
        if (auto value = constantValue(peek().text)) {
            take();
            return *value;
        }
        fail("unknown name " + peek().text);
    }
    return takeNumber();
}

DWORD TokenStream::takeStyle(DWORD start, DWORD typeMask) {
    DWORD style = start;
    do {
        const bool clear = accept("NOT");
        const bool parenthesised = accept("(");
        const DWORD bits = DWORD(takeValue());
        if (parenthesised) {
            expect(")");
        }
        if (clear) {
            style &= ~bits;
        } else {
            style = ((bits & typeMask) ? (style & ~typeMask) : style) | bits;
        }
    } while (accept("|"));
    return style;
}

bool TokenStream::acceptBegin() {
    return accept("BEGIN") || accept("{");
}

bool TokenStream::acceptEnd() {
    return accept("END") || accept("}");
}

void TokenStream::fail(const std::string& what) const {
    throw ScriptError("line " + std::to_string(peek().line) + ": " + what);
}

std::optional<long> constantValue(const std::string& name) {
#define QV_CONSTANT(name)                                                                                              \
    { #name, long(name) }
    static const std::unordered_map<std::string, long> constants = {
        QV_CONSTANT(WS_OVERLAPPED),
        QV_CONSTANT(WS_POPUP),
        QV_CONSTANT(WS_CHILD),
        QV_CONSTANT(WS_MINIMIZE),
        QV_CONSTANT(WS_VISIBLE),
        QV_CONSTANT(WS_DISABLED),
        QV_CONSTANT(WS_CLIPSIBLINGS),
        QV_CONSTANT(WS_CLIPCHILDREN),
        QV_CONSTANT(WS_MAXIMIZE),
        QV_CONSTANT(WS_CAPTION),
        QV_CONSTANT(WS_BORDER),
        QV_CONSTANT(WS_DLGFRAME),
        QV_CONSTANT(WS_VSCROLL),
        QV_CONSTANT(WS_HSCROLL),
        QV_CONSTANT(WS_SYSMENU),
        QV_CONSTANT(WS_THICKFRAME),
        QV_CONSTANT(WS_GROUP),
        QV_CONSTANT(WS_TABSTOP),
        QV_CONSTANT(WS_MINIMIZEBOX),
        QV_CONSTANT(WS_MAXIMIZEBOX),
        QV_CONSTANT(WS_EX_TOPMOST),
        QV_CONSTANT(WS_EX_ACCEPTFILES),
        QV_CONSTANT(DS_ABSALIGN),
        QV_CONSTANT(DS_SYSMODAL),
        QV_CONSTANT(DS_LOCALEDIT),
        QV_CONSTANT(DS_SETFONT),
        QV_CONSTANT(DS_MODALFRAME),
        QV_CONSTANT(DS_NOIDLEMSG),
        QV_CONSTANT(DS_CENTER),
        QV_CONSTANT(BS_PUSHBUTTON),
        QV_CONSTANT(BS_DEFPUSHBUTTON),
        QV_CONSTANT(BS_CHECKBOX),
        QV_CONSTANT(BS_AUTOCHECKBOX),
        QV_CONSTANT(BS_RADIOBUTTON),
        QV_CONSTANT(BS_3STATE),
        QV_CONSTANT(BS_AUTO3STATE),
        QV_CONSTANT(BS_GROUPBOX),
        QV_CONSTANT(BS_AUTORADIOBUTTON),
        QV_CONSTANT(BS_OWNERDRAW),
        QV_CONSTANT(BS_LEFTTEXT),
        QV_CONSTANT(ES_LEFT),
        QV_CONSTANT(ES_CENTER),
        QV_CONSTANT(ES_RIGHT),
        QV_CONSTANT(ES_MULTILINE),
        QV_CONSTANT(ES_UPPERCASE),
        QV_CONSTANT(ES_LOWERCASE),
        QV_CONSTANT(ES_PASSWORD),
        QV_CONSTANT(ES_AUTOVSCROLL),
        QV_CONSTANT(ES_AUTOHSCROLL),
        QV_CONSTANT(ES_NOHIDESEL),
        QV_CONSTANT(ES_OEMCONVERT),
        QV_CONSTANT(ES_READONLY),
        QV_CONSTANT(ES_WANTRETURN),
        QV_CONSTANT(ES_NUMBER),
        QV_CONSTANT(SS_LEFT),
        QV_CONSTANT(SS_CENTER),
        QV_CONSTANT(SS_RIGHT),
        QV_CONSTANT(SS_ICON),
        QV_CONSTANT(SS_BLACKRECT),
        QV_CONSTANT(SS_GRAYRECT),
        QV_CONSTANT(SS_WHITERECT),
        QV_CONSTANT(SS_BLACKFRAME),
        QV_CONSTANT(SS_GRAYFRAME),
        QV_CONSTANT(SS_WHITEFRAME),
        QV_CONSTANT(SS_SIMPLE),
        QV_CONSTANT(SS_LEFTNOWORDWRAP),
        QV_CONSTANT(SS_NOPREFIX),
        QV_CONSTANT(LBS_NOTIFY),
        QV_CONSTANT(LBS_SORT),
        QV_CONSTANT(LBS_NOREDRAW),
        QV_CONSTANT(LBS_MULTIPLESEL),
        QV_CONSTANT(LBS_USETABSTOPS),
        QV_CONSTANT(LBS_NOINTEGRALHEIGHT),
        QV_CONSTANT(LBS_WANTKEYBOARDINPUT),
        QV_CONSTANT(LBS_DISABLENOSCROLL),
        QV_CONSTANT(LBS_STANDARD),
        QV_CONSTANT(CBS_SIMPLE),
        QV_CONSTANT(CBS_DROPDOWN),
        QV_CONSTANT(CBS_DROPDOWNLIST),
        QV_CONSTANT(CBS_AUTOHSCROLL),
        QV_CONSTANT(CBS_SORT),
        QV_CONSTANT(CBS_HASSTRINGS),
        QV_CONSTANT(CBS_NOINTEGRALHEIGHT),
        QV_CONSTANT(CBS_DISABLENOSCROLL),
        QV_CONSTANT(IDOK),
        QV_CONSTANT(IDCANCEL),
        QV_CONSTANT(IDABORT),
        QV_CONSTANT(IDRETRY),
        QV_CONSTANT(IDIGNORE),
        QV_CONSTANT(IDYES),
        QV_CONSTANT(IDNO),
        {"IDC_STATIC", -1},
        QV_CONSTANT(VK_BACK),
        QV_CONSTANT(VK_TAB),
        QV_CONSTANT(VK_RETURN),
        QV_CONSTANT(VK_SHIFT),
        QV_CONSTANT(VK_CONTROL),
        QV_CONSTANT(VK_MENU),
        QV_CONSTANT(VK_ESCAPE),
        QV_CONSTANT(VK_SPACE),
        QV_CONSTANT(VK_PRIOR),
        QV_CONSTANT(VK_NEXT),
        QV_CONSTANT(VK_END),
        QV_CONSTANT(VK_HOME),
        QV_CONSTANT(VK_LEFT),
        QV_CONSTANT(VK_UP),
        QV_CONSTANT(VK_RIGHT),
        QV_CONSTANT(VK_DOWN),
        QV_CONSTANT(VK_INSERT),
        QV_CONSTANT(VK_DELETE),
    };
#undef QV_CONSTANT
    if (auto found = constants.find(name); found != constants.end()) {
        return found->second;
    }
    // VK_F1 .. VK_F24
    if (name.size() >= 5 && name.compare(0, 4, "VK_F") == 0) {
        const int number = std::atoi(name.c_str() + 4);
        if (number >= 1 && number <= 24 && std::to_string(number) == name.substr(4)) {
            return VK_F1 + number - 1;
        }
    }
    return std::nullopt;
}

} // namespace qv::ui
