#include "ui/brush.h"

#include "ui/gdi_objects.h"
#include "ui/window.h"

#include <QPainter>

#include <array>

namespace qv::ui {
namespace {

LiveObjects<Brush>& brushes() {
    static LiveObjects<Brush> live;
    return live;
}

} // namespace

Brush* brushOf(HGDIOBJ object) {
    return brushes().find(object);
}

bool deleteBrush(HGDIOBJ object) {
    return brushes().destroy(object, [](const Brush& brush) { return brush.stock; });
}

} // namespace qv::ui

HBRUSH CreateSolidBrush(COLORREF colour) {
    return qv::ui::brushes().add(new qv::ui::Brush{QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF)});
}

HGDIOBJ GetStockObject(int object) {
    static const std::array<HGDIOBJ, 5> stock = [] {
        const int levels[] = {255, 192, 128, 64, 0};
        std::array<HGDIOBJ, 5> brushes{};
        for (std::size_t i = 0; i < brushes.size(); ++i) {
            brushes[i] = qv::ui::brushes().add(new qv::ui::Brush{QColor(levels[i], levels[i], levels[i]), true});
        }
        return brushes;
    }();
    return object >= 0 && object < int(stock.size()) ? stock[object] : nullptr;
}
