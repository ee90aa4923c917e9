// The stop key outside a playback: the watches of waits that F12 ends.
#include <qvplatform/journal.h>

#include <utility>

namespace qv::journal {
namespace {

StopKeyWatch* s_newest = nullptr;

} // namespace

StopKeyWatch::StopKeyWatch(std::function<void()> pressed) : m_pressed(std::move(pressed)), m_previous(s_newest) {
    s_newest = this;
    if (!m_previous) {
        current().stopKeyWatchChanged(true);
    }
}

StopKeyWatch::~StopKeyWatch() {
    s_newest = m_previous;
    if (!s_newest) {
        current().stopKeyWatchChanged(false);
    }
}

bool stopKeyWatched() {
    return s_newest != nullptr;
}

void stopKeyPressed() {
    if (playbackHookInstalled()) {
        safeStop();
    } else if (s_newest) {
        const std::function<void()> pressed = s_newest->m_pressed; // the handler may end the watch
        pressed();
    }
}

} // namespace qv::journal
