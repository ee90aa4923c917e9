#include <qvplatform/windows_x11.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

// X resource ids never use their top three bits, so bit 30 marks a handle as an X window.
constexpr uintptr_t kXWindowTag = uintptr_t(1) << 30;
constexpr long kSourcePager = 2; // _NET_ACTIVE_WINDOW from a tool acting for the user: always honoured
constexpr int kIconicState = 3;

int ignoreErrors(Display*, XErrorEvent*) {
    return 0; // windows may vanish at any moment; a failed request just finds nothing
}

// One connection per call: each call stands alone and follows $DISPLAY as it is at that moment.
class Connection {
public:
    Connection() : m_display(XOpenDisplay(nullptr)) {
        if (!m_display) {
            return;
        }
        m_previousHandler = XSetErrorHandler(ignoreErrors);
        const char* names[] = {"_NET_WM_NAME",       "UTF8_STRING",    "WM_STATE",
                               "_NET_ACTIVE_WINDOW", "_NET_SUPPORTED", "_NET_SUPPORTING_WM_CHECK"};
        Atom atoms[std::size(names)];
        XInternAtoms(m_display, const_cast<char**>(names), std::size(names), False, atoms);
        netWmName = atoms[0];
        utf8String = atoms[1];
        wmState = atoms[2];
        netActiveWindow = atoms[3];
        netSupported = atoms[4];
        netSupportingWmCheck = atoms[5];
    }
    ~Connection() {
        if (m_display) {
            XSync(m_display, False);
            XSetErrorHandler(m_previousHandler);
            XCloseDisplay(m_display);
        }
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    Display* display() const { return m_display; }
    Window root() const { return DefaultRootWindow(m_display); }

    Atom netWmName = None;
    Atom utf8String = None;
    Atom wmState = None;
    Atom netActiveWindow = None;
    Atom netSupported = None;
    Atom netSupportingWmCheck = None;

private:
    Display* m_display;
    XErrorHandler m_previousHandler = nullptr;
};

// The property's items (8-bit bytes or 32-bit values as longs), empty when absent.
template <typename Item> std::vector<Item> property(const Connection& x, Window window, Atom name, Atom type) {
    Atom actualType = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    std::vector<Item> items;
    if (XGetWindowProperty(x.display(), window, name, 0, 1 << 20, False, type, &actualType, &format, &count, &left,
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
    if (!XGetWMName(x.display(), window, &name) || !name.value) {
        return std::nullopt;
    }
    std::string caption;
    if (name.encoding == XA_STRING) {
        caption = latin1ToUtf8(name.value, name.nitems);
    } else {
        char** list = nullptr;
        int count = 0;
        if (Xutf8TextPropertyToTextList(x.display(), &name, &list, &count) >= Success && count > 0) {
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
    if (XQueryTree(x.display(), window, &root, &parent, &children, &count) && children) {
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
        if (!XQueryTree(x.display(), window, &root, &parent, &children, &count)) {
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
    if (!XGetClassHint(x.display(), window, &hint)) {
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
    if (!XGetWindowAttributes(x.display(), window, &attributes)) {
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

bool holdsFocus(const Connection& x, Window window) {
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x.display(), &focus, &revert);
    if (focus == None || focus == PointerRoot || focus == x.root()) {
        return false;
    }
    return focus == window || topLevelOf(x, focus) == topLevelOf(x, window);
}

void focusDirectly(const Connection& x, Window window) {
    XRaiseWindow(x.display(), topLevelOf(x, window));
    XWindowAttributes attributes{};
    if (XGetWindowAttributes(x.display(), window, &attributes) && attributes.map_state == IsViewable) {
        XSetInputFocus(x.display(), window, RevertToParent, CurrentTime);
    }
    XSync(x.display(), False);
}

bool exists(const Connection& x, Window window) {
    XWindowAttributes attributes{};
    return window != None && XGetWindowAttributes(x.display(), window, &attributes);
}

} // namespace

namespace qv::x11 {

unsigned long windowId(HWND window) {
    const auto value = reinterpret_cast<uintptr_t>(window);
    return (value & kXWindowTag) ? static_cast<unsigned long>(value & ~kXWindowTag) : 0;
}

HWND handleOf(unsigned long windowId) {
    return windowId ? reinterpret_cast<HWND>(static_cast<uintptr_t>(windowId) | kXWindowTag) : nullptr;
}

std::string captionOf(HWND window) {
    const Connection x;
    const Window id = windowId(window);
    if (!x.display() || !id) {
        return {};
    }
    return ::captionOf(x, id).value_or("");
}

} // namespace qv::x11

HWND FindWindow(const char* className, const char* caption) {
    const Connection x;
    if (!x.display()) {
        return nullptr;
    }
    const std::vector<Window> topLevels = childrenOf(x, x.root());
    for (auto it = topLevels.rbegin(); it != topLevels.rend(); ++it) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(x.display(), *it, &attributes) || attributes.override_redirect) {
            continue;
        }
        const Window client = clientOf(x, *it);
        if (!isShownOrMinimised(x, client) || (className && !classMatches(x, client, className))) {
            continue;
        }
        if (!caption || captionOf(x, client) == std::string(caption)) {
            return qv::x11::handleOf(client);
        }
    }
    return nullptr;
}

HWND WindowFromPoint(POINT point) {
    const Connection x;
    if (!x.display()) {
        return nullptr;
    }
    int atX = 0;
    int atY = 0;
    Window child = None;
    if (!XTranslateCoordinates(x.display(), x.root(), x.root(), point.x, point.y, &atX, &atY, &child) ||
        child == None) {
        return nullptr;
    }
    return qv::x11::handleOf(clientOf(x, child));
}

BOOL SetForegroundWindow(HWND window) {
    const Connection x;
    const Window id = qv::x11::windowId(window);
    if (!x.display() || !exists(x, id)) {
        return FALSE;
    }
    if (!windowManagerCanActivate(x)) {
        focusDirectly(x, id);
        return TRUE;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = id;
    event.xclient.message_type = x.netActiveWindow;
    event.xclient.format = 32;
    event.xclient.data.l[0] = kSourcePager;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(x.display(), x.root(), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(x.display(), False);
    return TRUE;
}

BOOL WaitForWindowFocus(HWND window, DWORD timeoutMs) {
    const Connection x;
    const Window id = qv::x11::windowId(window);
    if (!x.display() || !exists(x, id)) {
        return FALSE;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!holdsFocus(x, id)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            focusDirectly(x, id);
            return holdsFocus(x, id) ? TRUE : FALSE;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return TRUE;
}
