#include "ui/brush.h"

#include "ui/window.h"

#include <QPainter>

#include <array>
#include <unordered_set>

namespace qv::ui {
namespace {

std::unordered_set<const void*>& liveBrushes() {
    static std::unordered_set<const void*> brushes;
    return brushes;
}

HGDIOBJ handleOf(Brush* brush) {
    liveBrushes().insert(brush);
    return reinterpret_cast<HGDIOBJ>(brush);
}

} // namespace

Brush* brushOf(HGDIOBJ object) {
    return object && liveBrushes().contains(object) ? reinterpret_cast<Brush*>(object) : nullptr;
}

bool deleteBrush(HGDIOBJ object) {
    Brush* brush = brushOf(object);
    if (!brush || brush->stock) {
        return false;
    }
    liveBrushes().erase(brush);
    delete brush;
    return true;
}

} // namespace qv::ui

HBRUSH CreateSolidBrush(COLORREF colour) {
    return qv::ui::handleOf(new qv::ui::Brush{QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF)});
}

HGDIOBJ GetStockObject(int object) {
    static const std::array<HGDIOBJ, 5> stock = [] {
        const int levels[] = {255, 192, 128, 64, 0};
        std::array<HGDIOBJ, 5> brushes{};
        for (std::size_t i = 0; i < brushes.size(); ++i) {
            brushes[i] = qv::ui::handleOf(new qv::ui::Brush{QColor(levels[i], levels[i], levels[i]), true});
        }
        return brushes;
    }();
    return object >= 0 && object < int(stock.size()) ? stock[object] : nullptr;
}
