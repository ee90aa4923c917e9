#include "x11/x11_display.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <optional>

// After the standard headers: Xlibint.h defines min and max as macros.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <poll.h>

namespace qv::x11 {
namespace {

std::mutex s_ownedMutex; // the reader thread's connection reports its errors on that thread
std::vector<Display*> s_owned;
std::atomic<int> s_opened{0};
XErrorHandler s_previousErrorHandler = nullptr;
XIOErrorHandler s_previousIOErrorHandler = nullptr;
bool s_handlersInstalled = false;
std::atomic<void (*)()> s_displayLost{nullptr};

bool owned(Display* display) {
    const std::lock_guard lock(s_ownedMutex);
    return std::find(s_owned.begin(), s_owned.end(), display) != s_owned.end();
}

int onError(Display* display, XErrorEvent* error) {
    if (owned(display) || !s_previousErrorHandler) {
        return 0; // a window that vanished or a request that failed just finds nothing
    }
    return s_previousErrorHandler(display, error);
}

int onIOError(Display* display) {
    if (owned(display) || !s_previousIOErrorHandler) {
        // The server has gone: the connection is dead, its requests fail from now on. The program is
        // told once.
        if (void (*lost)() = s_displayLost.exchange(nullptr)) {
            lost();
        }
        return 0;
    }
    return s_previousIOErrorHandler(display);
}

// Makes onIOError the handler of the process again: a toolkit that opens its own connection later puts
// Xlib's default in its place, which ends the program from inside whatever call found the server gone
// (also from the destructors of an exit already under way).
void takeIOErrors() {
    const XIOErrorHandler previous = XSetIOErrorHandler(onIOError);
    if (previous != onIOError) {
        s_previousIOErrorHandler = previous;
    }
}

void keepRunning(Display*, void*) {}

int closing(Display* display, XExtCodes*) {
    const std::lock_guard lock(s_ownedMutex);
    s_owned.erase(std::remove(s_owned.begin(), s_owned.end(), display), s_owned.end());
    return 0;
}

} // namespace

Display* openConnection() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        return nullptr;
    }
    ++s_opened;
    {
        const std::lock_guard lock(s_ownedMutex);
        if (!s_handlersInstalled) {
            s_handlersInstalled = true;
            s_previousErrorHandler = XSetErrorHandler(onError);
            s_previousIOErrorHandler = XSetIOErrorHandler(onIOError);
        }
        s_owned.push_back(display);
    }
    // Without this Xlib ends the program when the server goes away; with it the dead connection
    // fails its requests and XCloseDisplay still frees it.
    XSetIOErrorExitHandler(display, keepRunning, nullptr);
    // Tells the list above when XCloseDisplay lets the connection go.
    if (XExtCodes* codes = XAddExtension(display)) {
        XESetCloseDisplay(display, codes->extension, closing);
    }
    return display;
}

int connectionsOpened() {
    return s_opened;
}

std::shared_ptr<X11Display> X11Display::current() {
    static std::shared_ptr<X11Display> shared;
    static std::optional<std::string> openedFor; // DISPLAY when it was last opened, or tried
    const char* name = std::getenv("DISPLAY");
    const std::string wanted = name ? name : "";
    if (openedFor && (*openedFor != wanted || (shared && !shared->alive()))) {
        shared.reset();
        openedFor.reset();
    }
    if (!openedFor) {
        openedFor = wanted;
        if (Display* display = wanted.empty() ? nullptr : openConnection()) {
            shared = std::make_shared<X11Display>(display);
        }
    }
    return shared;
}

X11Display::X11Display(Display* display) : m_display(display) {}

X11Display::~X11Display() {
    m_poster.reset();
    m_beforeWaiting.reset();
    m_watch.reset();
    XCloseDisplay(m_display);
}

bool X11Display::alive() const {
    pollfd socket{ConnectionNumber(m_display), POLLRDHUP, 0};
    return poll(&socket, 1, 0) == 0 || (socket.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) == 0;
}

int X11Display::addListener(Listener listener) {
    m_listeners.emplace_back(m_nextListener, std::make_shared<Listener>(std::move(listener)));
    return m_nextListener++;
}

void X11Display::removeListener(int id) {
    std::erase_if(m_listeners, [id](const auto& entry) {
        if (entry.first != id) {
            return false;
        }
        *entry.second = nullptr; // not called again, even by a dispatch that is going on
        return true;
    });
}

void X11Display::dispatchPending() {
    while (XPending(m_display) > 0) {
        dispatchQueued();
    }
}

void X11Display::dispatchQueued() {
    while (XQLength(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        // A listener may add or remove listeners while it runs: the ones of this moment are called.
        const auto listeners = m_listeners;
        for (const auto& entry : listeners) {
            if (const Listener call = *entry.second) { // a copy: a listener may remove itself
                call(event);
            }
        }
    }
}

void X11Display::dispatchFromEventLoop() {
    loop::Loop* const eventLoop = loop::current();
    if (eventLoop == nullptr || loop::alive(m_watch)) {
        return;
    }
    takeIOErrors();
    m_watch = eventLoop->watchReadable(ConnectionNumber(m_display), [this] { dispatchPending(); });
    // A reply read for any call (a window's caption, the focus) takes the events that came before it off
    // the socket into Xlib's queue, where no watch sees them: before the loop sleeps, they are handed
    // out from the loop's next turn.
    m_poster = eventLoop->makePoster();
    m_beforeWaiting = eventLoop->beforeWaiting([this] {
        if (XQLength(m_display) > 0) {
            m_poster->post([this] { dispatchPending(); });
        }
    });
}

void X11Display::setWakesEventLoop(bool wakes) {
    if (m_watch != nullptr) {
        m_watch->setEnabled(wakes);
    }
}

} // namespace qv::x11

// Declared in qvplatform/windows.h, whose types cannot stand beside Xlib's here.
namespace qv::windows {

void setDisplayLostHandler(void (*handler)());
void setDisplayLostHandler(void (*handler)()) {
    qv::x11::s_displayLost = handler;
    // Called once the toolkit is up, whose own connection has put Xlib's default handler in place.
    qv::x11::takeIOErrors();
}

} // namespace qv::windows
