#pragma once
// SIGTERM, SIGINT and SIGHUP handled on the event loop instead of ending the process wherever it
// stands, so that a program can let go of what it holds and close as the user would close it. The
// signal handler only writes the signal's number into a pipe (which is async-signal-safe); a watch
// reads it on the main thread, in any event loop running there, and calls the handler. A
// second signal of the same kind ends the process at once, as without this: a clean-up that hangs can
// still be ended.
#include <functional>

namespace qv::core {

class TerminationSignals {
public:
    using Handler = std::function<void(int signalNumber)>;

    // Needs the event loop in place (qvplatform/event_loop.h); one object at a time.
    explicit TerminationSignals(Handler handler);
    // The dispositions from before come back.
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

private:
    void readPending();

    Handler m_handler;
};

} // namespace qv::core
