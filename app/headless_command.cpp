#include "app/headless_command.h"

#include "app/globals.h"

#include <messages.h>
#include <qvhooks.h>
#include <qvplatform/journal.h>
#include <qvplatform/leave_process.h>
#include <qvplatform/poll_loop.h>
#include <qvplatform/termination_signals.h>

#include <clocale>
#include <cstdio>

namespace {

int g_signalNumber = 0;

} // namespace

int ReportFailure(const std::string& text) {
    std::fprintf(stderr, "quorvex: %s\n", text.c_str());
    return kExitError;
}

int TerminationSignalNumber() {
    return g_signalNumber;
}

int RunHeadlessCommand(const CommandLineOptions& options) {
    INITHOOKSDLL(nullptr);
    ResetOptions(nullptr);
    // What the player or the recorder holds is let go of before the program ends.
    const qv::core::TerminationSignals releaseOnSignal([](int number) {
        g_signalNumber = number;
        if (qv::journal::playbackHookInstalled()) {
            qv::journal::safeStop();
        }
        INSTALLFILTER(HOOK_RECORD, 0);
    });
    int status = kExitDone;
    switch (options.kind) {
    case CommandKind::Play:
        status = RunPlay(options);
        break;
    case CommandKind::Record:
        status = RunRecord(options);
        break;
    case CommandKind::Send:
        status = RunSend(options.script);
        break;
    case CommandKind::Convert:
        status = RunConvert(options.files[0], options.files[1]);
        break;
    case CommandKind::Info:
        status = RunInfo(options.files[0]);
        break;
    default:
        break;
    }
    return g_signalNumber != 0 ? 128 + g_signalNumber : status;
}

void RunWithoutWindows(const CommandLineOptions& options) {
    // The captions of other programs' windows are read in the user's locale, as the window part reads them.
    std::setlocale(LC_ALL, "");
    qv::loop::PollLoop loop;
    qv::loop::install(&loop);
    qv::core::leaveWithoutTeardown(RunHeadlessCommand(options));
}
