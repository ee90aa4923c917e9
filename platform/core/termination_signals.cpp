#include <qvplatform/event_loop.h>
#include <qvplatform/termination_signals.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace qv::core {
namespace {

constexpr std::array<int, 3> kSignals = {SIGTERM, SIGINT, SIGHUP};

int s_pipe[2] = {-1, -1};
std::array<struct sigaction, kSignals.size()> s_previous{};
std::unique_ptr<qv::loop::Watch> s_watch;

extern "C" void onSignal(int number) {
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = write(s_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(Handler handler) : m_handler(std::move(handler)) {
    if (pipe2(s_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        s_pipe[0] = s_pipe[1] = -1;
        return;
    }
    if (qv::loop::Loop* loop = qv::loop::current()) {
        s_watch = loop->watchReadable(s_pipe[0], [this] { readPending(); });
    }
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &action, &s_previous[i]);
    }
}

TerminationSignals::~TerminationSignals() {
    if (s_pipe[0] < 0) {
        return;
    }
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        sigaction(kSignals[i], &s_previous[i], nullptr);
    }
    s_watch.reset();
    close(s_pipe[0]);
    close(s_pipe[1]);
    s_pipe[0] = s_pipe[1] = -1;
}

void TerminationSignals::readPending() {
    unsigned char number = 0;
    while (read(s_pipe[0], &number, 1) == 1) {
        if (m_handler) {
            m_handler(number);
        }
    }
}

} // namespace qv::core
