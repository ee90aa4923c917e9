#include "support/random_key_script.h"

#include <array>
#include <string_view>

namespace qvtest {

std::string randomKeyScript(std::mt19937& random, std::size_t maxPieces) {
    constexpr std::string_view single = "+^%~(){} {}()aA1\t-\xC3\xA9\xFF\x80";
    constexpr std::array<std::string_view, 9> pieces = {"{LEFT ",  "{a ", "{}}", "{{}",  "}}",
                                                        "{ENTER}", " 3}", "-5}", "{F17}"};
    std::string script;
    const std::size_t length = random() % (maxPieces + 1);
    for (std::size_t i = 0; i < length; ++i) {
        const auto choice = random() % 8;
        if (choice < 2) {
            script += pieces[random() % pieces.size()];
        } else if (choice == 2) {
            script += char(1 + random() % 255);
        } else {
            script += single[random() % single.size()];
        }
    }
    return script;
}

} // namespace qvtest
