#include "x11/x11_windows.h"
#include "x11/x11_display.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/keysym.h>
#include <poll.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace qv::x11 {
namespace {

// X resource ids never use their top three bits, so bit 30 marks a handle as an X window.
constexpr uintptr_t kXWindowTag = uintptr_t(1) << 30;
constexpr long kSourcePager = 2; // _NET_ACTIVE_WINDOW from a tool acting for the user: always honoured
constexpr int kIconicState = 3;

// The shared connection of the moment with the atoms these calls use.
struct Connection {
    std::shared_ptr<X11Display> owner;
    Display* display = nullptr;
    Atom netWmName = None;
    Atom utf8String = None;
    Atom wmState = None;
    Atom netActiveWindow = None;
    Atom netSupported = None;
    Atom netSupportingWmCheck = None;

    Window root() const { return DefaultRootWindow(display); }
};

// The connection to the display DISPLAY names now (display nullptr when none opens); the atoms are
// looked up once per connection.
const Connection& connection() {
    static Connection x;
    std::shared_ptr<X11Display> now = X11Display::current();
    if (now == x.owner) {
        return x;
    }
    x = Connection{};
    x.owner = std::move(now);
    if (!x.owner) {
        return x;
    }
    x.display = x.owner->display();
    const char* names[] = {"_NET_WM_NAME",       "UTF8_STRING",    "WM_STATE",
                           "_NET_ACTIVE_WINDOW", "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK"};
    Atom atoms[std::size(names)];
    XInternAtoms(x.display, const_cast<char**>(names), std::size(names), False, atoms);
    x.netWmName = atoms[0];
    x.utf8String = atoms[1];
    x.wmState = atoms[2];
    x.netActiveWindow = atoms[3];
    x.netSupported = atoms[4];
    x.netSupportingWmCheck = atoms[5];
    return x;
}

// The property's items (8-bit bytes or 32-bit values as longs), empty when absent.
template <typename Item> std::vector<Item> property(const Connection& x, Window window, Atom name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    std::vector<Item> items;
    if (XGetWindowProperty(x.display, window, name, 0, 1 << 20, False, type, &actualType, &format, &count, &left,
                           &data) == Success &&
        data) {
        const auto* first = reinterpret_cast<const Item*>(data);
        if (format == (sizeof(Item) == 1 ? 8 : 32)) {
            items.assign(first, first + count);
        }
        XFree(data);
    }
    return items;
}

std::string latin1ToUtf8(const unsigned char* text, size_t size) {
    std::string out;
    for (size_t i = 0; i < size; ++i) {
        if (text[i] < 0x80) {
            out += static_cast<char>(text[i]);
        } else {
            out += static_cast<char>(0xC0 | (text[i] >> 6));
            out += static_cast<char>(0x80 | (text[i] & 0x3F));
        }
    }
    return out;
}

std::optional<std::string> captionOf(const Connection& x, Window window) {
    const auto utf8 = property<char>(x, window, x.netWmName, x.utf8String);
    if (!utf8.empty()) {
        return std::string(utf8.begin(), utf8.end());
    }
    XTextProperty name{};
    if (!XGetWMName(x.display, window, &name) || !name.value) {
        return std::nullopt;
    }
    std::string caption;
    if (name.encoding == XA_STRING) {
        caption = latin1ToUtf8(name.value, name.nitems);
    } else {
        char** list = nullptr;
        int count = 0;
        if (Xutf8TextPropertyToTextList(x.display, &name, &list, &count) >= Success && count > 0) {
            caption = list[0];
        } else {
            caption.assign(reinterpret_cast<const char*>(name.value), name.nitems);
        }
        if (list) {
            XFreeStringList(list);
        }
    }
    XFree(name.value);
    return caption;
}

std::optional<long> wmStateOf(const Connection& x, Window window) {
    const auto state = property<long>(x, window, x.wmState, x.wmState);
    if (state.empty()) {
        return std::nullopt;
    }
    return state.front();
}

std::vector<Window> childrenOf(const Connection& x, Window window) {
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    std::vector<Window> result;
    if (XQueryTree(x.display, window, &root, &parent, &children, &count) && children) {
        result.assign(children, children + count);
        XFree(children);
    }
    return result;
}

// The application's own window in a top-level one: the top-level itself, or the window that carries
// WM_STATE inside a window manager's frame.
Window clientOf(const Connection& x, Window topLevel) {
    std::vector<Window> pending = {topLevel};
    for (size_t i = 0; i < pending.size(); ++i) {
        if (wmStateOf(x, pending[i])) {
            return pending[i];
        }
        for (Window child : childrenOf(x, pending[i])) {
            pending.push_back(child);
        }
    }
    return topLevel;
}

// The child of the root that contains window (the window itself or its frame).
Window topLevelOf(const Connection& x, Window window) {
    for (;;) {
        Window root = None;
        Window parent = None;
        Window* children = nullptr;
        unsigned int count = 0;
        if (!XQueryTree(x.display, window, &root, &parent, &children, &count)) {
            return None;
        }
        if (children) {
            XFree(children);
        }
        if (parent == root || parent == None) {
            return window;
        }
        window = parent;
    }
}

bool classMatches(const Connection& x, Window window, const char* className) {
    XClassHint hint{};
    if (!XGetClassHint(x.display, window, &hint)) {
        return false;
    }
    const bool matches = (hint.res_name && std::strcmp(hint.res_name, className) == 0) ||
                         (hint.res_class && std::strcmp(hint.res_class, className) == 0);
    XFree(hint.res_name);
    XFree(hint.res_class);
    return matches;
}

bool isShownOrMinimised(const Connection& x, Window window) {
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(x.display, window, &attributes)) {
        return false;
    }
    return attributes.map_state == IsViewable || wmStateOf(x, window) == kIconicState;
}

bool windowManagerCanActivate(const Connection& x) {
    if (property<long>(x, x.root(), x.netSupportingWmCheck, XA_WINDOW).empty()) {
        return false;
    }
    for (long atom : property<long>(x, x.root(), x.netSupported, XA_ATOM)) {
        if (static_cast<Atom>(atom) == x.netActiveWindow) {
            return true;
        }
    }
    return false;
}

bool exists(const Connection& x, Window window) {
    XWindowAttributes attributes{};
    return x.display && window != None && XGetWindowAttributes(x.display, window, &attributes);
}

// Black where a pixel is dark, white where it is light, nothing where it is transparent; 1 bit a pixel,
// rows padded to bytes, lowest bit first.
struct CursorBits {
    std::vector<char> source;
    std::vector<char> mask;
};

CursorBits cursorBits(const windows::PointerShape& shape) {
    const int stride = (shape.width + 7) / 8;
    CursorBits bits{std::vector<char>(std::size_t(stride * shape.height)),
                    std::vector<char>(std::size_t(stride * shape.height))};
    for (int y = 0; y < shape.height; ++y) {
        for (int x = 0; x < shape.width; ++x) {
            const uint32_t pixel = shape.pixels[std::size_t(y * shape.width + x)];
            const auto bit = static_cast<char>(1 << (x % 8));
            const std::size_t at = std::size_t(y * stride + x / 8);
            const int luminance = (((pixel >> 16) & 0xFF) * 3 + ((pixel >> 8) & 0xFF) * 6 + (pixel & 0xFF)) / 10;
            if ((pixel >> 24) >= 0x80) {
                bits.mask[at] = static_cast<char>(bits.mask[at] | bit);
                if (luminance < 0x80) {
                    bits.source[at] = static_cast<char>(bits.source[at] | bit);
                }
            }
        }
    }
    return bits;
}

Cursor makeCursor(const Connection& x, const windows::PointerShape& shape) {
    if (shape.width <= 0 || shape.height <= 0 || shape.pixels.size() != std::size_t(shape.width * shape.height)) {
        return XCreateFontCursor(x.display, XC_hand2);
    }
    const CursorBits bits = cursorBits(shape);
    const Pixmap source =
        XCreateBitmapFromData(x.display, x.root(), bits.source.data(), unsigned(shape.width), unsigned(shape.height));
    const Pixmap mask =
        XCreateBitmapFromData(x.display, x.root(), bits.mask.data(), unsigned(shape.width), unsigned(shape.height));
    XColor black{};
    XColor white{};
    white.red = white.green = white.blue = 0xFFFF;
    const Cursor cursor =
        XCreatePixmapCursor(x.display, source, mask, &black, &white, unsigned(shape.hotX), unsigned(shape.hotY));
    XFreePixmap(x.display, source);
    XFreePixmap(x.display, mask);
    return cursor;
}

// The pointer and keyboard of the display, held until destroyed.
class RootGrab {
public:
    RootGrab(const Connection& x, Cursor cursor) : m_display(x.display) {
        constexpr unsigned kEvents = ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
        m_pointer = XGrabPointer(m_display, x.root(), False, kEvents, GrabModeAsync, GrabModeAsync, None, cursor,
                                 CurrentTime) == GrabSuccess;
        m_keyboard =
            XGrabKeyboard(m_display, x.root(), False, GrabModeAsync, GrabModeAsync, CurrentTime) == GrabSuccess;
    }
    ~RootGrab() {
        if (m_keyboard) {
            XUngrabKeyboard(m_display, CurrentTime);
        }
        if (m_pointer) {
            XUngrabPointer(m_display, CurrentTime);
        }
        XSync(m_display, False);
    }
    RootGrab(const RootGrab&) = delete;
    RootGrab& operator=(const RootGrab&) = delete;

    bool held() const { return m_pointer && m_keyboard; }

private:
    Display* m_display;
    bool m_pointer = false;
    bool m_keyboard = false;
};

class X11Windows final : public windows::Backend {
public:
    HWND find(const char* className, const char* caption) override {
        const Connection& x = connection();
        if (!x.display) {
            return nullptr;
        }
        const std::vector<Window> topLevels = childrenOf(x, x.root());
        for (auto it = topLevels.rbegin(); it != topLevels.rend(); ++it) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(x.display, *it, &attributes) || attributes.override_redirect) {
                continue;
            }
            const Window client = clientOf(x, *it);
            if (!isShownOrMinimised(x, client) || (className && !classMatches(x, client, className))) {
                continue;
            }
            if (!caption || captionOf(x, client) == std::string(caption)) {
                return handleOf(client);
            }
        }
        return nullptr;
    }

    HWND fromPoint(POINT point) override {
        const Connection& x = connection();
        if (!x.display) {
            return nullptr;
        }
        Window topLevel = None;
        Window named = None;
        for (Window window = x.root();;) {
            int atX = 0;
            int atY = 0;
            Window child = None;
            if (!XTranslateCoordinates(x.display, x.root(), window, point.x, point.y, &atX, &atY, &child) ||
                child == None) {
                break;
            }
            topLevel = topLevel == None ? child : topLevel;
            if (captionOf(x, child)) {
                named = child;
            }
            window = child;
        }
        if (topLevel == None) {
            return nullptr;
        }
        return handleOf(named != None ? named : clientOf(x, topLevel));
    }

    std::string caption(HWND window) override {
        const Connection& x = connection();
        const Window id = windowId(window);
        if (!x.display || !id) {
            return {};
        }
        return captionOf(x, id).value_or("");
    }

    bool activate(HWND window) override {
        const Connection& x = connection();
        const Window id = windowId(window);
        if (!exists(x, id)) {
            return false;
        }
        if (!windowManagerCanActivate(x)) {
            forceFocus(window);
            return true;
        }
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = id;
        event.xclient.message_type = x.netActiveWindow;
        event.xclient.format = 32;
        event.xclient.data.l[0] = kSourcePager;
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(x.display, x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        XSync(x.display, False);
        return true;
    }

    bool holdsFocus(HWND window) override {
        const Connection& x = connection();
        const Window id = windowId(window);
        if (!exists(x, id)) {
            return false;
        }
        Window focus = None;
        int revert = 0;
        XGetInputFocus(x.display, &focus, &revert);
        if (focus == None || focus == PointerRoot || focus == x.root()) {
            return false;
        }
        return focus == id || topLevelOf(x, focus) == topLevelOf(x, id);
    }

    void forceFocus(HWND window) override {
        const Connection& x = connection();
        const Window id = windowId(window);
        if (!exists(x, id)) {
            return;
        }
        XRaiseWindow(x.display, topLevelOf(x, id));
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(x.display, id, &attributes) && attributes.map_state == IsViewable) {
            XSetInputFocus(x.display, id, RevertToParent, CurrentTime);
        }
        XSync(x.display, False);
    }

    std::optional<POINT> pickPoint(const windows::PointerShape& shape) override {
        const Connection& x = connection();
        if (!x.display) {
            return std::nullopt;
        }
        X11Display& owner = *x.owner;
        const Cursor cursor = makeCursor(x, shape);
        std::optional<POINT> picked;
        {
            const RootGrab grab(x, cursor);
            bool done = !grab.held();
            const int listener = owner.addListener([&](XEvent& event) {
                if (event.type == ButtonRelease && event.xbutton.button == Button1) {
                    picked = POINT{event.xbutton.x_root, event.xbutton.y_root};
                    done = true;
                } else if (event.type == KeyPress) {
                    const KeySym key = XLookupKeysym(&event.xkey, 0);
                    done = done || key == XK_Escape || key == XK_F12;
                }
            });
            while (!done && owner.alive()) {
                owner.dispatchPending();
                pollfd socket{ConnectionNumber(x.display), POLLIN, 0};
                poll(&socket, 1, done ? 0 : 100);
            }
            owner.removeListener(listener);
        }
        XFreeCursor(x.display, cursor);
        XSync(x.display, False);
        return picked;
    }
};

} // namespace

windows::Backend& x11Windows() {
    static X11Windows backend;
    return backend;
}

unsigned long windowId(HWND window) {
    const auto value = reinterpret_cast<uintptr_t>(window);
    return (value & kXWindowTag) ? static_cast<unsigned long>(value & ~kXWindowTag) : 0;
}

HWND handleOf(unsigned long windowId) {
    return windowId ? reinterpret_cast<HWND>(static_cast<uintptr_t>(windowId) | kXWindowTag) : nullptr;
}

} // namespace qv::x11
