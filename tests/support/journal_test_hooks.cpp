#include "support/journal_test_hooks.h"

#include <qvplatform/tick.h>

#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace qvtest {
namespace {

CollectingRecorder* s_recorder = nullptr;
ListPlayer* s_player = nullptr;

} // namespace

CollectingRecorder::CollectingRecorder() {
    s_recorder = this;
    m_hook = SetWindowsHookEx(WH_JOURNALRECORD, &CollectingRecorder::proc, nullptr, nullptr);
}

CollectingRecorder::~CollectingRecorder() {
    UnhookWindowsHookEx(m_hook);
    s_recorder = nullptr;
}

int32_t CollectingRecorder::proc(int16_t code, uint16_t wParam, EVENTMSG* event) {
    if (code == HC_ACTION) {
        s_recorder->m_events.push_back(*event);
    }
    return CallNextHookEx(s_recorder->m_hook, code, wParam, event);
}

ListPlayer::ListPlayer(std::vector<EVENTMSG> events, bool loop) : m_events(std::move(events)), m_loop(loop) {
    s_player = this;
}

ListPlayer::~ListPlayer() {
    unhook();
    s_player = nullptr;
}

void ListPlayer::start() {
    m_index = 0;
    m_started = false;
    m_hook = SetWindowsHookEx(WH_JOURNALPLAYBACK, &ListPlayer::proc, nullptr, nullptr);
}

void ListPlayer::unhook() {
    if (m_hook != nullptr) {
        UnhookWindowsHookEx(m_hook);
        m_hook = nullptr;
    }
}

int32_t ListPlayer::proc(int16_t code, uint16_t wParam, EVENTMSG* event) {
    return s_player->handle(code, wParam, event);
}

int32_t ListPlayer::handle(int16_t code, uint16_t, EVENTMSG* event) {
    if (code == HC_GETNEXT) {
        if (!m_started) {
            m_started = true;
            m_start = GetTickCount();
        }
        *event = m_events[m_index];
        event->time = m_start + m_events[m_index].time;
        const auto delay = static_cast<int32_t>(event->time - GetTickCount());
        if (delay > 0) {
            return delay;
        }
        event->time = GetTickCount();
        return 0;
    }
    if (code == HC_SKIP) {
        ++m_played;
        if (++m_index == m_events.size()) {
            if (m_loop) {
                m_index = 0;
                m_start = GetTickCount();
            } else {
                unhook();
            }
        }
        return 0;
    }
    if (code == HC_SYSMODALOFF) {
        ++m_stopNotices;
        m_hook = nullptr; // the system removes the hook
    }
    return 0;
}

bool dispatchUntil(const std::function<bool()>& done, int timeoutMs) {
    QTimer wake;
    wake.start(100);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done() && elapsed.elapsed() < timeoutMs) {
        WaitAndDispatchMessages();
    }
    return done();
}

bool showFocused(QWidget& widget) {
    widget.show();
    widget.activateWindow();
    widget.setFocus();
    // Waits on the condition itself: processEvents with a time limit returns at once when no event is
    // pending, so counting its turns waits for nothing under load.
    return dispatchUntil([&] { return widget.hasFocus(); });
}

} // namespace qvtest
