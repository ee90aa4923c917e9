#include "x11/x11_held_keys.h"
#include "x11/x11_display.h"

#include <X11/Xlib.h>

namespace qv::x11 {

std::vector<unsigned> keycodesDown() {
    std::vector<unsigned> down;
    const std::shared_ptr<X11Display> connection = X11Display::current();
    if (!connection || !connection->alive()) {
        return down;
    }
    char keys[32] = {};
    XQueryKeymap(connection->display(), keys);
    for (unsigned keycode = 8; keycode < 256; ++keycode) {
        if (keys[keycode / 8] & (1 << (keycode % 8))) {
            down.push_back(keycode);
        }
    }
    return down;
}

} // namespace qv::x11
