// quorvex play: the files play in turn, as many times as asked, through the engine's playback hook.
#include "app/globals.h"
#include "app/headless_command.h"
#include "app/headless_macro_files.h"
#include "app/key_release_wait.h"
#include "app/play_progress.h"
#include "app/window_wait.h"

#include <macro_fields.h>
#include <messages.h>
#include <qvhooks.h>
#include <qvkeys.h>
#include <qvplatform/event_loop.h>
#include <qvplatform/journal.h>
#include <qvplatform/tick.h>
#include <qvplatform/windows.h>
#include <status_line.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

constexpr int kProgressIntervalMs = 250;
constexpr DWORD kFocusWaitMs = 2000;

bool g_stoppedByF12 = false;

void stoppedByF12() {
    g_stoppedByF12 = true;
}

// The progress line on standard error, rewritten in place; only on a terminal.
class ProgressLine {
public:
    explicit ProgressLine(PlayProgress& progress) : m_progress(progress), m_shown(isatty(STDERR_FILENO) != 0) {}
    ~ProgressLine() {
        if (m_shown && m_written) {
            std::fputs("\r\033[K", stderr);
        }
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Shows the line every few hundred milliseconds while a pass plays.
    void start(uint32_t startedAt) {
        if (!m_shown) {
            return;
        }
        m_startedAt = startedAt;
        m_timer =
            qv::loop::running().makeTimer(qv::loop::Repeat::Always, qv::loop::Precision::Coarse, [this] { show(); });
        m_timer->start(kProgressIntervalMs);
        show();
    }
    void stop() { m_timer.reset(); }

private:
    void show() {
        m_progress.eventsPlayed = static_cast<uint32_t>(qv::journal::playbackEventsTaken());
        m_progress.playedMs = GetTickCount() - m_startedAt;
        std::fprintf(stderr, "\r%s\033[K", FormatPlayProgress(m_progress).c_str());
        std::fflush(stderr);
        m_written = true;
    }

    PlayProgress& m_progress;
    const bool m_shown;
    bool m_written = false;
    uint32_t m_startedAt = 0;
    std::unique_ptr<qv::loop::Timer> m_timer;
};

// One pass over the loaded list; kExitDone when it ran to its end.
int playLoaded(const CommandLineOptions& options, const std::string& path, MacroOptions& macro,
               PlayProgress& progress) {
    if (macro.keystrokesOnly == 1) {
        const int16_t result = SENDKEYS(FieldText(macro.keystrokes).c_str());
        return result == 0 ? kExitDone : ReportFailure(SendKeysFailure(result));
    }
    const ListSpan span = CurrentListSpan();
    if (span.events == 0) {
        return ReportFailure(path + ": holds no events to play");
    }
    if (options.fast) {
        macro.flags |= OPT_PLAY_FAST;
    }
    REFRESHFLAGS(&macro);
    QVHOOKSPLAYSPEED(options.speed);
    const bool fast = (macro.flags & OPT_PLAY_FAST) != 0;
    progress.events = span.events;
    progress.durationMs = fast ? 0 : static_cast<uint32_t>(std::lround(span.milliseconds / options.speed));
    ProgressLine line(progress);
    INSTALLFILTER(HOOK_PLAYBACK, 1);
    if (!qv::journal::playbackHookInstalled()) {
        const char* reason = qv::journal::current().unavailableReason();
        return ReportFailure(reason ? reason : QVHOOKSLINETEXT(STATUS_ERROR));
    }
    line.start(GetTickCount());
    while (qv::journal::playbackHookInstalled()) {
        WaitAndDispatchMessages();
    }
    line.stop();
    return g_stoppedByF12 ? kExitStopped : kExitDone;
}

// Waits for the window with the caption and gives it the focus; F12 ends the wait.
int focusWindow(const std::string& caption) {
    if (isatty(STDERR_FILENO)) {
        std::fprintf(stderr, "Waiting for the window \"%s\"; F12 stops the wait\n", caption.c_str());
    }
    const WindowWait wait = WaitForWindowOrF12([&] { return FindWindow(nullptr, caption.c_str()); });
    if (!wait.window) {
        return TerminationSignalNumber() != 0 ? kExitError : kExitStopped;
    }
    SetForegroundWindow(wait.window);
    WaitForWindowFocus(wait.window, kFocusWaitMs);
    return kExitDone;
}

} // namespace

int RunPlay(const CommandLineOptions& options) {
    if (const char* reason = qv::journal::current().unavailableReason()) {
        return ReportFailure(reason);
    }
    g_stoppedByF12 = false;
    qv::journal::setSafeStopHandler(stoppedByF12);
    const MacroOptions defaults = g_options;
    MacroOptions macro = defaults;
    int status = options.waitWindow.empty() ? kExitDone : focusWindow(options.waitWindow);
    WaitForKeysReleased(kHeldKeysWaitMs);
    PlayProgress progress;
    progress.repetitions = options.repeat;
    progress.files = options.files.size();
    // One file is loaded once and played again from the list; several are loaded in turn.
    const bool reload = options.files.size() > 1;
    for (int repetition = 1; status == kExitDone && (options.repeat == 0 || repetition <= options.repeat);
         ++repetition) {
        progress.repetition = repetition;
        for (std::size_t index = 0; status == kExitDone && index < options.files.size(); ++index) {
            progress.file = index + 1;
            const std::string& path = options.files[index];
            if (reload || repetition == 1) {
                macro = defaults;
                if (std::string error; !LoadMacroOrList(path, macro, error)) {
                    status = ReportFailure(error);
                    break;
                }
            }
            status = playLoaded(options, path, macro, progress);
            if (TerminationSignalNumber() != 0) {
                status = kExitError;
            }
        }
    }
    qv::journal::setSafeStopHandler(nullptr);
    return status;
}
