// DrawText: text broken into lines that fit a rectangle.
#include "ui/control_text.h"
#include "ui/device_context.h"

#include <qvplatform/gdi.h>
#include <qvplatform/user.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using qv::ui::DeviceContext;

// Lines of a paragraph broken between words: a word goes to the next line when the line would grow
// wider than width (a word wider than the line stands alone). Blanks at a break are dropped.
template <class Measure>
void breakWords(std::string_view paragraph, int width, Measure measure, std::vector<std::string>& lines) {
    std::string line;
    std::size_t at = 0;
    while (at < paragraph.size()) {
        const std::size_t wordStart = paragraph.find_first_not_of(' ', at);
        if (wordStart == std::string_view::npos) {
            break;
        }
        std::size_t wordEnd = paragraph.find(' ', wordStart);
        wordEnd = wordEnd == std::string_view::npos ? paragraph.size() : wordEnd;
        std::string candidate = line;
        candidate.append(paragraph.substr(at, wordEnd - at));
        if (!line.empty() && measure(candidate) > width) {
            lines.push_back(line);
            candidate.assign(paragraph.substr(wordStart, wordEnd - wordStart));
        }
        line = std::move(candidate);
        at = wordEnd;
    }
    lines.push_back(line);
}

std::vector<std::string> linesOf(std::string_view text, UINT format, int width,
                                 const std::function<int(const std::string&)>& measure) {
    std::vector<std::string> lines;
    if (format & DT_SINGLELINE) {
        lines.emplace_back(text);
        return lines;
    }
    std::size_t at = 0;
    for (;;) {
        const std::size_t end = text.find('\n', at);
        std::string_view paragraph = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
        if (!paragraph.empty() && paragraph.back() == '\r') {
            paragraph.remove_suffix(1);
        }
        if (format & DT_WORDBREAK) {
            breakWords(paragraph, width, measure, lines);
        } else {
            lines.emplace_back(paragraph);
        }
        if (end == std::string_view::npos) {
            return lines;
        }
        at = end + 1;
    }
}

} // namespace

int DrawText(HDC dc, const char* string, int count, RECT* rect, UINT format) {
    DeviceContext* context = qv::ui::contextOf(dc);
    if (!context || !string || !rect) {
        return 0;
    }
    std::string text(string, count < 0 ? std::strlen(string) : std::size_t(count));
    if (!(format & DT_NOPREFIX)) {
        text = qv::ui::withoutMnemonic(QString::fromStdString(text)).toStdString();
    }
    if (!(format & DT_EXPANDTABS)) {
        std::erase(text, '\t');
    }
    const auto measure = [context](const std::string& line) {
        return int(LOWORD(qv::ui::tabbedText(*context, 0, 0, line, {}, false)));
    };
    const std::vector<std::string> lines = linesOf(text, format, rect->right - rect->left, measure);
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    const int lineHeight = metrics.tmHeight;
    const int height = lineHeight * int(lines.size());
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const std::string& line : lines) {
            widest = std::max(widest, measure(line));
        }
        rect->right = rect->left + widest;
        rect->bottom = rect->top + height;
        return height;
    }
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        y = (format & DT_BOTTOM)    ? rect->bottom - lineHeight
            : (format & DT_VCENTER) ? rect->top + (rect->bottom - rect->top - lineHeight) / 2
                                    : y;
    }
    for (const std::string& line : lines) {
        if (y >= rect->bottom && !(format & DT_NOCLIP)) {
            break;
        }
        const int spare = rect->right - rect->left - measure(line);
        const int x = rect->left + ((format & DT_RIGHT) ? spare : (format & DT_CENTER) ? spare / 2 : 0);
        qv::ui::tabbedText(*context, x, y, line, {0, nullptr, x}, true); // TABs count from the line's start
        y += lineHeight;
    }
    return height;
}
