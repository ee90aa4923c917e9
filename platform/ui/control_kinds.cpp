// The registry of control kinds.
#include "ui/control_kind.h"
#include "ui/window.h"

#include <vector>

namespace qv::ui {
namespace {

std::vector<const ControlKind*>& kinds() {
    static std::vector<const ControlKind*> registered;
    return registered;
}

} // namespace

bool registerKind(const ControlKind& kind) {
    kinds().push_back(&kind);
    return true;
}

const ControlKind* kindFor(ControlClass templateClass, DWORD style) {
    for (const ControlKind* kind : kinds()) {
        if (kind->builds(templateClass, style)) {
            return kind;
        }
    }
    return nullptr;
}

const ControlKind* kindOf(const Window* window) {
    return window ? window->control.kind : nullptr;
}

bool hasTrait(const Window* window, ControlTrait trait) {
    const ControlKind* kind = kindOf(window);
    return kind && (kind->traits & trait);
}

void notify(HWND dialog, QWidget* control, int id, WORD code) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), code), LPARAM(qv::gdi::handleOf(control)));
}

} // namespace qv::ui
