// The in-memory journal backend of the tests: a virtual clock, fed "hardware" events, a log of what
// reached the system, and playback on the virtual clock (waits take no real time).
#include "journal/backend_choice.h"
#include "journal/playback_driver.h"

#include <qvplatform/event_loop.h>
#include <qvplatform/journal_memory.h>
#include <qvplatform/keyboard.h>

namespace qv::journal {

MemoryBackend::MemoryBackend(uint32_t startTime) : m_now(startTime), m_previous(explicitBackend()) {
    setCurrent(this);
}

MemoryBackend::~MemoryBackend() {
    setCurrent(m_previous);
}

bool MemoryBackend::feed(const EVENTMSG& event) {
    if (!dispatchRecord(event)) {
        return false;
    }
    m_delivered.push_back({event, m_now});
    return true;
}

std::size_t MemoryBackend::runPlayback(std::size_t maxEvents) {
    std::size_t delivered = 0;
    while (delivered < maxEvents) {
        const PlaybackPause pause = drivePlayback(maxEvents - delivered, [this](const EVENTMSG& event) {
            if (isInputMessage(event.message)) {
                m_delivered.push_back({event, m_now});
            }
        });
        delivered += pause.delivered;
        if (!pause.waiting) {
            break;
        }
        advance(static_cast<uint32_t>(pause.delay));
    }
    return delivered;
}

void MemoryBackend::setAutoRun(bool on) {
    m_autoRun = on;
    scheduleAutoRun();
}

void MemoryBackend::recordingChanged(bool active) {
    m_capturing = !active || m_recordingFailure == nullptr;
    if (!m_capturing) {
        notify(m_recordingFailure);
        m_recordingFailure = nullptr;
    }
}

void MemoryBackend::playbackChanged(bool) {
    scheduleAutoRun();
}

void MemoryBackend::injectKey(uint8_t vk, uint8_t scan, bool up, bool extended) {
    const EVENTMSG event{static_cast<uint16_t>(up ? WM_KEYUP : WM_KEYDOWN), static_cast<uint16_t>(vk | (scan << 8)),
                         extended ? kExtendedKeyFlag : uint16_t{0}, m_now};
    m_injected.push_back({event, m_now});
}

void MemoryBackend::waitAndDispatch() {
    qv::loop::Loop* const loop = qv::loop::current();
    const bool wasPlaying = m_autoRun && playbackHookInstalled();
    if (loop != nullptr) {
        loop->processEvents();
    }
    if (m_autoRun && playbackHookInstalled()) {
        runPlayback(1);
    } else if (loop != nullptr && !wasPlaying) {
        // A playback that the auto-run timer ended just now is what the caller waits for: no wait then.
        loop->processEvents(qv::loop::kWaitForMore);
    }
}

// While auto-run is on and a playback hook is installed, one event is played per turn of the event
// loop, so the program's own loops and dialogs keep running in between. The next turn is posted before
// the event is played, so a nested event loop inside a hook call goes on playing.
void MemoryBackend::scheduleAutoRun() {
    qv::loop::Loop* const loop = qv::loop::current();
    if (!m_autoRun || m_autoRunPending || !playbackHookInstalled() || loop == nullptr) {
        return;
    }
    if (!qv::loop::alive(m_autoRunPoster)) {
        m_autoRunPoster = loop->makePoster();
    }
    m_autoRunPending = true;
    m_autoRunPoster->post([this] {
        m_autoRunPending = false;
        if (m_autoRun && playbackHookInstalled()) {
            scheduleAutoRun();
            runPlayback(1);
        }
    });
}

} // namespace qv::journal
