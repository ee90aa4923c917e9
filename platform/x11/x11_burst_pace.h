#pragma once
// The pace of a burst of requests (fast play): each full turn of events goes out with a marker request
// behind it, and a turn is made only once the server has answered the marker of the turn before the
// last. The server works on one turn while the player makes the next, a burst never runs more than two
// turns ahead of it (a stop ends it at once), and the player does not wait on the connection, where every
// raw event of the burst would wake it.
#include <deque>

typedef struct _XDisplay Display;

namespace qv::journal {

class X11BurstPace {
public:
    explicit X11BurstPace(Display* display);
    ~X11BurstPace();
    X11BurstPace(const X11BurstPace&) = delete;
    X11BurstPace& operator=(const X11BurstPace&) = delete;

    // True when the next turn may be made now (reads what the server has answered without waiting).
    bool ready();
    // A full turn is queued and more follow at once: it goes out with its marker.
    void turnQueued();
    // What is queued goes out; the burst is over. Without readBack, what the server has sent meanwhile is
    // left unread: the caller reads the connection before it plays again.
    void burstOver(bool readBack = true);

private:
    Display* m_display;
    std::deque<unsigned> m_markers; // sequence numbers of the markers not yet answered, oldest first
};

} // namespace qv::journal
