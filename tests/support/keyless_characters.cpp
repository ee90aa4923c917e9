#include "support/keyless_characters.h"

#include <QString>

#include <utility>

namespace qvtest {

std::string distinctKeylessCharacters() {
    const std::pair<char32_t, char32_t> ranges[] = {{0xC0, 0xD6},   {0xD8, 0xF6},   {0x391, 0x3A1},   {0x3A3, 0x3A9},
                                                    {0x3B1, 0x3C9}, {0x410, 0x44F}, {0x2190, 0x2199}, {0x2200, 0x2216}};
    QString text;
    for (const auto& [first, last] : ranges) {
        for (char32_t character = first; character <= last; ++character) {
            text += QString::fromUcs4(&character, 1);
        }
    }
    return text.toStdString();
}

} // namespace qvtest
