// libFuzzer target for the notation parser: any bytes give a result 0-5, at most 2048 codes, and no
// code 0 in a complete parse. Build with -DQUORVEX_FUZZ=ON and clang; run build/keys/keys_parser_fuzz.
#include "../key_script_parser.h"

#include <cstdlib>
#include <string_view>

namespace {

// A layout with a key for every printable ASCII character, every odd one shifted.
int16_t asciiLayout(char16_t c) {
    if (c < 0x20 || c > 0x7E) {
        return -1;
    }
    return int16_t(((c & 1) << 8) | (0x30 + c % 0x40));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto parsed = qv::keys::parseKeyScript({reinterpret_cast<const char*>(data), size}, asciiLayout);
    if (parsed.result < 0 || parsed.result > 5 || parsed.codes.size() > qv::keys::kMaxKeyCodes) {
        std::abort();
    }
    if (parsed.result == 0) {
        for (const uint16_t code : parsed.codes) {
            if (code == 0) {
                std::abort();
            }
        }
    }
    return 0;
}
