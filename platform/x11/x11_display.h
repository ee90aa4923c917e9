#pragma once
// The program's connection to the X display. One connection, opened on first use for the display that
// DISPLAY names, serves the journal's control side, the windows of other programs, the pointer grab and
// the keymap; it is opened anew once DISPLAY names another display or its server has gone (test programs
// start one server per test), while those who still hold the old one keep it until they let go. Events
// that arrive on it go to every listener. The recorder's reader thread has the only other connection
// (openConnection), because it blocks in RECORD's data stream.
//
// Every connection opened here ignores protocol errors (windows of other programs vanish at any moment)
// and is released fully when closed, also after its server has gone, where Xlib would end the program.
#include <qvplatform/event_loop.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

typedef struct _XDisplay Display;
union _XEvent;

namespace qv::x11 {

// A connection to the display DISPLAY names, with the error handling above; nullptr when none opens.
// Close it with XCloseDisplay.
Display* openConnection();
// How many connections openConnection() has opened since the program started.
int connectionsOpened();

class X11Display {
public:
    using Listener = std::function<void(_XEvent&)>;

    // The shared connection to the display DISPLAY names now; nullptr when no display opens.
    static std::shared_ptr<X11Display> current();

    explicit X11Display(Display* display);
    ~X11Display();
    X11Display(const X11Display&) = delete;
    X11Display& operator=(const X11Display&) = delete;

    Display* display() const { return m_display; }
    // False once the server has closed the connection (even with events still unread in it).
    bool alive() const;

    // Listeners get every event of the connection from the next dispatch on; the id removes one.
    int addListener(Listener listener);
    void removeListener(int id);
    // Hands each event the connection holds (queued by Xlib or waiting on its socket) to the listeners.
    // A listener may dispatch again from inside its call.
    void dispatchPending();
    // Hands out only what Xlib has already queued, without reading the socket.
    void dispatchQueued();
    // From now on the thread's event loop dispatches whenever something arrives (while one is
    // installed; made again on the loop of the moment once the one it was made on has ended).
    void dispatchFromEventLoop();
    // While false, what arrives waits for the next dispatch instead of waking the event loop.
    void setWakesEventLoop(bool wakes);

private:
    Display* m_display;
    std::vector<std::pair<int, std::shared_ptr<Listener>>> m_listeners;
    int m_nextListener = 1;
    std::unique_ptr<loop::Watch> m_watch;
    std::unique_ptr<loop::Handle> m_beforeWaiting;
    std::unique_ptr<loop::Poster> m_poster;
};

} // namespace qv::x11
