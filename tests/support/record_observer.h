#pragma once
// An independent witness of what the X server receives: a RECORD client of its own (two connections
// and a reader thread) that collects every key, button and motion event of all clients with the
// server's time stamps. Start it before the input, then take events() or wait for a number of them.
//
//   qvtest::RecordObserver observer;            // on $DISPLAY, recording from here on
//   ... inject ...
//   ASSERT_TRUE(observer.waitForCount(4));
//   auto seen = observer.events();
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct _XDisplay;

namespace qvtest {

// The X event types observed (the protocol's numbers; this header keeps Xlib's macros out of tests).
enum ObservedType { kKeyPress = 2, kKeyRelease = 3, kButtonPress = 4, kButtonRelease = 5, kMotionNotify = 6 };

struct ObservedEvent {
    int type;        // an ObservedType
    unsigned detail; // keycode or button; 0 for motion
    int rootX;
    int rootY;
    uint32_t time; // server milliseconds
};

// "KeyPress 38", "ButtonRelease 1", "MotionNotify 10,20": compact for test expectations.
std::string describe(const ObservedEvent& event);
// The keycodes whose last key event among events was a press, in the order they went down.
std::vector<unsigned> keysLeftDown(const std::vector<ObservedEvent>& events);

class RecordObserver {
public:
    RecordObserver();
    ~RecordObserver();
    RecordObserver(const RecordObserver&) = delete;
    RecordObserver& operator=(const RecordObserver&) = delete;

    // False when the display or its RECORD extension is missing (then nothing is ever seen).
    bool ok() const { return m_reader.joinable(); }
    // Waits until at least count events were seen; false on timeout.
    bool waitForCount(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits until nothing new arrived for `quiet` after a server round trip.
    void waitForQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(200));
    std::vector<ObservedEvent> events() const;
    // The key presses and releases the server reported as XInput 2 raw events up to the last wait:
    // a second witness, for counting (under heavy load the server may drop some RECORD data; raw
    // events it does not drop). Position fields are 0.
    std::vector<ObservedEvent> rawKeyEvents() const;
    void clear();

private:
    void read();
    void selectRawEvents();
    void flushServer();

    _XDisplay* m_control = nullptr;
    _XDisplay* m_data = nullptr;
    unsigned long m_context = 0;
    std::thread m_reader;
    mutable std::mutex m_mutex;
    std::condition_variable m_arrived;
    bool m_enabled = false;
    std::vector<ObservedEvent> m_events;
    std::vector<ObservedEvent> m_rawKeys;
    int m_xinputOpcode = -1;
};

} // namespace qvtest
