// quorvex record: records through the engine's record hook until F12, then saves the list.
#include "app/globals.h"
#include "app/headless_command.h"
#include "app/headless_macro_files.h"
#include "app/key_release_wait.h"

#include <messages.h>
#include <qvhooks.h>
#include <qvplatform/event_loop.h>
#include <qvplatform/journal.h>
#include <status_line.h>

#include <cstdio>

namespace {

constexpr int kSecondMs = 1000;

// Counts down on standard error, one line a second; false when a signal ended the wait.
bool countDown(int seconds) {
    for (int left = seconds; left > 0 && TerminationSignalNumber() == 0; --left) {
        std::fprintf(stderr, "Recording starts in %d s\n", left);
        qv::loop::runFor(kSecondMs);
    }
    return TerminationSignalNumber() == 0;
}

uint16_t recordedKinds(RecordedInput input) {
    switch (input) {
    case RecordedInput::KeyboardOnly:
        return OPT_RECORD_KEYBOARD;
    case RecordedInput::MouseOnly:
        return OPT_RECORD_MOUSE;
    default:
        return OPT_RECORD_KEYBOARD | OPT_RECORD_MOUSE;
    }
}

} // namespace

int RunRecord(const CommandLineOptions& options) {
    if (const char* reason = qv::journal::current().unavailableReason()) {
        return ReportFailure(reason);
    }
    const std::string& path = options.files[0];
    MacroOptions macro = g_options;
    macro.flags =
        static_cast<uint16_t>((macro.flags & ~(OPT_RECORD_KEYBOARD | OPT_RECORD_MOUSE)) | recordedKinds(options.input));
    REFRESHFLAGS(&macro);
    if (!countDown(options.countdownSeconds)) {
        return kExitError;
    }
    WaitForKeysReleased(kHeldKeysWaitMs);
    DELETEMSG();
    PRINTMSG(STATUS_ERROR, "");
    INSTALLFILTER(HOOK_RECORD, 1);
    if (!qv::journal::recordHookInstalled()) {
        return ReportFailure(QVHOOKSLINETEXT(STATUS_ERROR));
    }
    std::fprintf(stderr, "Recording; F12 stops it\n");
    while (qv::journal::recordHookInstalled()) {
        WaitAndDispatchMessages();
    }
    if (TerminationSignalNumber() != 0) {
        return kExitError;
    }
    const ListSpan span = CurrentListSpan();
    if (span.events == 0) {
        return ReportFailure("nothing was recorded; " + path + " is not written");
    }
    if (std::string error; !SaveMacroOrList(path, macro, error)) {
        return ReportFailure(error);
    }
    std::printf("%u events, %s\n", span.events, SecondsText(span.milliseconds).c_str());
    return kExitDone;
}
