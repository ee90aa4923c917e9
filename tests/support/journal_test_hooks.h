#pragma once
// Journal hooks for tests and benchmarks of the platform's backends: a record hook that collects what
// it is given, and a playback hook that plays a list at its times the way a macro player does (each
// event due at its time plus one offset fixed at the first HC_GETNEXT, overdue events at once,
// optionally in a loop). One of each can be installed at a time.
#include <qvplatform/journal.h>

#include <cstddef>
#include <functional>
#include <vector>

class QWidget;

namespace qvtest {

class CollectingRecorder {
public:
    CollectingRecorder();  // installs the record hook
    ~CollectingRecorder(); // removes it
    CollectingRecorder(const CollectingRecorder&) = delete;
    CollectingRecorder& operator=(const CollectingRecorder&) = delete;

    const std::vector<EVENTMSG>& events() const { return m_events; }

private:
    static int32_t proc(int16_t code, uint16_t wParam, EVENTMSG* event);
    HHOOK m_hook = nullptr;
    std::vector<EVENTMSG> m_events;
};

class ListPlayer {
public:
    // event.time of each entry is its due time in milliseconds from the start.
    explicit ListPlayer(std::vector<EVENTMSG> events, bool loop = false);
    ~ListPlayer();
    ListPlayer(const ListPlayer&) = delete;
    ListPlayer& operator=(const ListPlayer&) = delete;

    // Installs the hook; the first event is due at once.
    void start();
    bool playing() const { return m_hook != nullptr; }
    // Events handed over (HC_SKIP calls) and HC_SYSMODALOFF notices received.
    std::size_t played() const { return m_played; }
    int stopNotices() const { return m_stopNotices; }

private:
    static int32_t proc(int16_t code, uint16_t wParam, EVENTMSG* event);
    int32_t handle(int16_t code, uint16_t wParam, EVENTMSG* event);
    void unhook();

    std::vector<EVENTMSG> m_events;
    bool m_loop;
    HHOOK m_hook = nullptr;
    std::size_t m_index = 0;
    uint32_t m_start = 0;
    bool m_started = false;
    std::size_t m_played = 0;
    int m_stopNotices = 0;
};

// Runs WaitAndDispatchMessages until done() holds or timeoutMs passed (a Qt timer wakes the wait
// every 100 ms, so a QCoreApplication must exist). Returns done().
bool dispatchUntil(const std::function<bool()>& done, int timeoutMs = 10000);

// Shows widget, activates its window and waits until it has the keyboard focus; returns whether it has.
bool showFocused(QWidget& widget);

} // namespace qvtest
