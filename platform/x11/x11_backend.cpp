// The X11 journal backend. Everything runs on the thread's event loop: the RECORD data connection,
// the shared connection (raw input events, XTEST) and the playback timer are descriptors the loop
// watches, and WaitAndDispatchMessages waits on them without spinning. The recorder, its connections
// and its reader thread are made when the first recording starts: a program that only plays never waits
// for them.
#include "x11/x11_backend.h"
#include "journal/playback_driver.h"
#include "journal/precise_timer.h"
#include "x11/x11_burst_pace.h"
#include "x11/x11_display.h"
#include "x11/x11_player.h"
#include "x11/x11_recorder.h"
#include "x11/x11_stop_key.h"

#include <qvplatform/event_loop.h>
#include <qvplatform/tick.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/record.h>

#include <algorithm>
#include <cstdlib>
#include <poll.h>
#include <string>
#include <string_view>
#include <vector>

namespace qv::journal {
namespace {

// Fast play hands over this many events in a row before the event loop gets a turn (for the stop key,
// the program's own windows). A burst of full turns keeps its pace (x11_burst_pace.h).
constexpr std::size_t kEventsPerTurn = 256;
// Clients may look a key event up well after it was sent: borrowed keycodes are given back a little
// after the playback that used them, and never while one may still be read.
constexpr int kKeymapRestoreDelayMs = 500;
// Every key press the player sends comes back as a raw event (the stop key watch sees all of them).
// While the next event is due within this time the control connection is read at every event instead
// of waking the loop for each of them: a stop key is then seen at the next event, that soon.
constexpr int32_t kStopKeyLatencyMs = 50;

class X11Backend final : public Backend {
public:
    X11Backend(std::shared_ptr<x11::X11Display> connection, std::string displayName, int xinputOpcode)
        : m_connection(std::move(connection)), m_control(m_connection->display()),
          m_displayName(std::move(displayName)), m_player(m_control,
                                                          [this](unsigned keycode, bool sent) {
                                                              if (sent) {
                                                                  m_stopKey.ownPressSent(keycode);
                                                              } else {
                                                                  m_stopKey.ownPress(keycode);
                                                              }
                                                          }),
          m_stopKey(m_control, xinputOpcode), m_pace(m_control) {
        m_listener = m_connection->addListener([this](XEvent& event) { takeControlEvent(event); });
        XSetWindowAttributes attributes{};
        attributes.event_mask = PropertyChangeMask;
        m_clockWindow = XCreateWindow(m_control, DefaultRootWindow(m_control), 0, 0, 1, 1, 0, 0, InputOnly, nullptr,
                                      CWEventMask, &attributes);
        XTestGrabControl(m_control, True); // injected input passes any server grab
        XFlush(m_control);
    }

    ~X11Backend() override {
        m_connection->removeListener(m_listener);
        m_dataWatch.reset();
        m_timerWatch.reset();
        m_keymapTimer.reset();
        if (m_recorder) {
            m_recorder->stop();
        }
        m_player.end();
        m_player.restoreKeymap();
        XDestroyWindow(m_control, m_clockWindow);
        XSync(m_control, False);
    }

    void recordingChanged(bool active) override {
        const bool connected = !active || ensureRecorder();
        ensureWatches();
        if (!connected) {
            notify(("Cannot open a second connection to X display " + m_displayName).c_str());
        } else if (active && !m_recorder->start(serverTimeOffset())) {
            notify("Cannot record: the X server did not start the recording");
        } else if (!active && m_recorder && !m_recorder->stop()) {
            notify("The recording did not stop in time: what it still sends is dropped");
        }
        updateSelection();
    }

    bool capturing() const override { return recording(); }

    void playbackChanged(bool active) override {
        ensureWatches();
        if (active) {
            if (m_keymapTimer != nullptr) {
                m_keymapTimer->stop();
            }
            // The stop key is armed before the first event; the player finds the XTEST keyboard in the
            // devices it has just asked the server for.
            updateSelection();
            m_player.begin(m_stopKey.xtestKeyboard());
            m_timer.fireNow(); // the first event is asked for from the event loop
        } else {
            m_timer.cancel();
            m_pace.burstOver();
            m_player.end();
            restoreKeymapSoon();
            m_connection->setWakesEventLoop(true);
            updateSelection();
        }
    }

    // The server frees the rest (the clock window, the selections, the recording context) as the
    // connection closes. It waits until the server has run the last events, the releases and the keymap
    // given back: a server that cannot write an event to a connection already closed drops the requests
    // it had not yet read from it, and a key would stay down.
    void letGoForExit() override {
        m_player.end();
        m_player.restoreKeymap();
        XSync(m_control, False);
    }

    void injectKey(uint8_t vk, uint8_t scan, bool up, bool extended) override {
        m_player.injectKey(vk, scan, up, extended);
    }

    void waitAndDispatch() override {
        readControl(); // events Xlib has already queued wake no watch
        if (loop::Loop* eventLoop = loop::current()) {
            ensureWatches();
            eventLoop->processEvents(loop::kWaitForMore);
            return;
        }
        pollfd fds[3] = {{ConnectionNumber(m_control), POLLIN, 0},
                         {m_recorder ? m_recorder->fd() : -1, POLLIN, 0},
                         {m_timer.fd(), POLLIN, 0}};
        if (poll(fds, 3, -1) <= 0) {
            return;
        }
        if (fds[2].revents != 0) {
            onTimer();
        }
        if (fds[1].revents != 0) {
            readRecorded();
        }
        readControl();
    }

private:
    // Server time stamps mapped onto GetTickCount(): both count milliseconds, so one offset, measured
    // from a property change the server stamps, holds for a whole recording.
    uint32_t serverTimeOffset() {
        if (m_clockAtom == None) {
            m_clockAtom = XInternAtom(m_control, "QUORVEX_CLOCK", False);
        }
        const uint32_t before = GetTickCount();
        XChangeProperty(m_control, m_clockWindow, m_clockAtom, XA_STRING, 8, PropModeAppend, nullptr, 0);
        XSync(m_control, False);
        const uint32_t after = GetTickCount();
        XEvent event;
        if (!XCheckTypedWindowEvent(m_control, m_clockWindow, PropertyNotify, &event)) {
            return 0;
        }
        const auto server = static_cast<uint32_t>(event.xproperty.time);
        // A server on the same monotonic clock (the usual case) stamps a time between our two readings.
        if (server - before <= after - before) {
            return 0;
        }
        return before + (after - before) / 2 - server;
    }

    void stopKeyWatchChanged(bool) override {
        ensureWatches();
        updateSelection();
    }

    bool recording() const { return m_recorder && m_recorder->active(); }

    void updateSelection() { m_stopKey.select(recording(), playbackHookInstalled() || stopKeyWatched()); }

    // The recorder with its own connections; false when the server refuses one of them.
    bool ensureRecorder() {
        if (m_recorder) {
            return true;
        }
        Display* data = x11::openConnection();
        Display* prompt = data != nullptr ? x11::openConnection() : nullptr;
        if (prompt == nullptr) {
            if (data != nullptr) {
                XCloseDisplay(data);
            }
            return false;
        }
        m_recorder = std::make_unique<X11Recorder>(m_control, data, prompt);
        return true;
    }

    // On the loop of the moment: the ones made on a loop that has ended since (the application object of
    // a test) are made again.
    void ensureWatches() {
        loop::Loop* const eventLoop = loop::current();
        if (eventLoop == nullptr) {
            return;
        }
        if (m_recorder && !loop::alive(m_dataWatch)) {
            m_dataWatch = eventLoop->watchReadable(m_recorder->fd(), [this] { readRecorded(); });
        }
        if (loop::alive(m_timerWatch)) {
            return;
        }
        m_connection->dispatchFromEventLoop();
        m_timerWatch = eventLoop->watchReadable(m_timer.fd(), [this] { onTimer(); });
        m_keymapTimer =
            eventLoop->makeTimer(loop::Repeat::Once, loop::Precision::Coarse, [this] { m_player.restoreKeymap(); });
    }

    void restoreKeymapSoon() {
        if (loop::alive(m_keymapTimer)) {
            m_keymapTimer->start(std::max(kKeymapRestoreDelayMs, static_cast<int>(m_player.keymapRestoreWait())));
        } else {
            m_player.restoreKeymap();
        }
    }

    // Hands the due events to the server, then sleeps until the next one is due. Kept out of line: GCC 12,
    // inlining it into the watch's call back, takes the event handed to the hook for a dangling pointer.
    [[gnu::noinline]] void onTimer() {
        if (!m_timer.due()) {
            return;
        }
        readControl(); // a stop key pressed since the last event ends the playback before the next one
        if (!playbackHookInstalled()) {
            return;
        }
        if (!m_pace.ready()) {
            m_timer.fireAtTick(GetTickCount() + 1); // the server is still two turns behind
            return;
        }
        // The timer stays due until this turn arms it again: a hook that waits inside its call (a nested
        // event loop) finds the playback going on.
        const PlaybackPause pause =
            drivePlayback(kEventsPerTurn, [this](const EVENTMSG& event) { return m_player.play(event); });
        const uint32_t dueTick = pause.dueTick; // taken at once: GCC 12 sees a dangling pointer otherwise
        const bool playing = playbackHookInstalled();
        const bool soon = !pause.waiting || static_cast<int32_t>(dueTick - GetTickCount()) <= kStopKeyLatencyMs;
        const bool readNextTurn = playing && soon && !recording();
        // The events of one turn are all due now: they go out together, before any wait.
        if (pause.delivered == kEventsPerTurn) {
            m_pace.turnQueued();
        } else {
            m_pace.burstOver(!readNextTurn);
        }
        if (!playing) {
            return; // the playback has ended: the connection wakes the loop again
        }
        if (pause.waiting) {
            m_timer.fireAtTick(dueTick);
        } else {
            m_timer.fireNow();
        }
        m_connection->setWakesEventLoop(!readNextTurn);
        if (readNextTurn) {
            m_connection->dispatchQueued(); // what the hooks' calls brought in, before the loop sleeps
        } else {
            readControl();
        }
    }

    void readRecorded() {
        std::vector<EVENTMSG> events;
        std::vector<unsigned> unknownKeys;
        m_recorder->readAvailable(events, unknownKeys);
        for (const EVENTMSG& event : events) {
            if (!recordHookInstalled()) {
                break;
            }
            dispatchRecord(event);
        }
        for (const unsigned keycode : unknownKeys) {
            notify(("Key not recorded: X keycode " + std::to_string(keycode) + " has no PC key").c_str());
        }
    }

    void readControl() { m_connection->dispatchPending(); }

    void takeControlEvent(XEvent& event) {
        if (m_stopKey.isStopPress(event) && (playbackHookInstalled() || stopKeyWatched())) {
            stopKeyPressed();
        }
    }

    std::shared_ptr<x11::X11Display> m_connection; // let go of after every member below
    Display* m_control;
    std::string m_displayName;
    int m_listener = 0;
    std::unique_ptr<X11Recorder> m_recorder; // made by the first recording
    X11Player m_player;
    X11StopKey m_stopKey;
    X11BurstPace m_pace;
    PreciseTimer m_timer;
    Window m_clockWindow = 0;
    Atom m_clockAtom = None;
    std::unique_ptr<loop::Watch> m_dataWatch;
    std::unique_ptr<loop::Watch> m_timerWatch;
    std::unique_ptr<loop::Timer> m_keymapTimer;
};

// Whether the server lists the extension. One list answers for all of them in a single round trip;
// their libraries ask for their own codes when they are first used.
bool listed(char** extensions, int count, std::string_view name) {
    return std::any_of(extensions, extensions + count, [name](const char* extension) { return extension == name; });
}

// The first missing piece, or nullptr when the server has all the backend needs.
const char* missingExtension(Display* display, int& xinputOpcode) {
    int count = 0;
    char** extensions = XListExtensions(display, &count);
    const bool record = listed(extensions, count, "RECORD");
    const bool xtest = listed(extensions, count, "XTEST");
    XFreeExtensionList(extensions);
    if (!record) {
        return "RECORD";
    }
    if (!xtest) {
        return "XTEST";
    }
    int event = 0;
    int error = 0;
    int major = 2;
    int minor = 2;
    if (!XQueryExtension(display, "XInputExtension", &xinputOpcode, &event, &error) ||
        XIQueryVersion(display, &major, &minor) != Success) {
        return "XInputExtension 2";
    }
    return nullptr;
}

} // namespace

std::unique_ptr<Backend> openX11Backend(std::string& whyNot) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == '\0') {
        whyNot = "No X display (DISPLAY is not set): cannot record or play";
        return nullptr;
    }
    std::shared_ptr<x11::X11Display> control = x11::X11Display::current();
    if (control == nullptr) {
        whyNot = std::string("Cannot open X display ") + name + ": cannot record or play";
        return nullptr;
    }
    int xinputOpcode = 0;
    if (const char* missing = missingExtension(control->display(), xinputOpcode)) {
        whyNot = std::string("X server lacks the ") + missing + " extension: cannot record or play";
        return nullptr;
    }
    return std::make_unique<X11Backend>(std::move(control), name, xinputOpcode);
}

} // namespace qv::journal
