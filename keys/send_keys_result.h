#pragma once
// What SENDKEYS returns.
#include <cstdint>

namespace qv::keys {

enum SendKeysResult : int16_t {
    kSent = 0,
    kMissingCloseBrace = 1,
    kInvalidKey = 2,
    kMissingCloseParenthesis = 3,
    kInvalidCount = 4,
    kTooManyKeyCodes = 5,
    kCannotInstallHook = 6,
};

} // namespace qv::keys
