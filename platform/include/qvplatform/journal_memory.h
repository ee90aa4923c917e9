#pragma once
// The in-memory journal backend: a virtual clock, "hardware" events fed by a test, a log of what
// reached the system, and playback driven exactly as the system does it:
//   HC_GETNEXT -> delay > 0: advance the clock by the delay and ask HC_GETNEXT again;
//                 delay 0: deliver the event (messages 256-264 and 512-521 go to the log with the
//                 clock's time, any other message to nobody), then HC_SKIP.
// A hook may remove itself, or be removed and reinstalled, at any call.
#include <qvplatform/event_loop.h>
#include <qvplatform/journal.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qv::journal {

struct DeliveredEvent {
    EVENTMSG event; // as the hook handed it over (or as fed, for recorded input)
    uint32_t at;    // the clock when it reached the system
};

class MemoryBackend final : public Backend {
public:
    // Becomes the current backend; the destructor restores the previous one.
    explicit MemoryBackend(uint32_t startTime = 1000);
    ~MemoryBackend() override;
    MemoryBackend(const MemoryBackend&) = delete;
    MemoryBackend& operator=(const MemoryBackend&) = delete;

    uint32_t now() const override { return m_now; }
    void setNow(uint32_t time) { m_now = time; }
    void advance(uint32_t milliseconds) { m_now += milliseconds; }

    // Hands a hardware event to the record chain (its time as given) and logs it when it reaches the
    // system. Returns true when it was not swallowed.
    bool feed(const EVENTMSG& event);

    // Drives the playback chain until no playback hook is installed or maxEvents events were
    // delivered; returns the number delivered.
    std::size_t runPlayback(std::size_t maxEvents = SIZE_MAX);
    // When on, playback runs by itself from WaitAndDispatchMessages and from the event loop (nested
    // loops inside hook calls included), for tests of code that waits for a playback to end. Off by
    // default.
    void setAutoRun(bool on);

    const std::vector<DeliveredEvent>& delivered() const { return m_delivered; }
    void clearDelivered() { m_delivered.clear(); }
    // Key events sent with keybd_event, in order: WM_KEYDOWN or WM_KEYUP, paramL = vk | (scan << 8),
    // paramH = kExtendedKeyFlag for an extended key (else 0), time and at = the clock.
    const std::vector<DeliveredEvent>& injected() const { return m_injected; }
    // The user presses the stop key F12: a safe stop during a playback, else the stop-key watch's handler.
    void pressStopKey() { stopKeyPressed(); }
    // The next start of a recording fails with this notice (nullptr: it succeeds).
    void failNextRecordingStart(const char* notice) { m_recordingFailure = notice; }

    bool hasOwnClock() const override { return true; }
    void recordingChanged(bool active) override;
    bool capturing() const override { return m_capturing; }
    void playbackChanged(bool active) override;
    void injectKey(uint8_t vk, uint8_t scan, bool up, bool extended) override;
    void waitAndDispatch() override;

private:
    void scheduleAutoRun();

    uint32_t m_now;
    bool m_autoRun = false;
    Backend* m_previous;
    std::vector<DeliveredEvent> m_delivered;
    std::vector<DeliveredEvent> m_injected;
    std::unique_ptr<qv::loop::Poster> m_autoRunPoster; // the posted turns of auto-run go with it
    bool m_autoRunPending = false;
    const char* m_recordingFailure = nullptr;
    bool m_capturing = true;
};

} // namespace qv::journal
