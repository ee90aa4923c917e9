// Termination signals taken on the event loop: the handler runs there, not inside the signal, and the
// dispositions from before come back when the object goes.
#include <qvplatform/termination_signals.h>

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <csignal>
#include <vector>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

TEST(TerminationSignals, EachSignalReachesTheHandlerFromTheEventLoop) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction before[3];
    for (int i = 0; i < 3; ++i) {
        sigaction(kSignals[i], &ignore, &before[i]);
    }
    {
        std::vector<int> received;
        qv::core::TerminationSignals taken([&](int number) { received.push_back(number); });
        for (const int number : {SIGHUP, SIGINT, SIGTERM}) {
            raise(number);
        }
        EXPECT_TRUE(received.empty()) << "nothing is done inside the signal";
        for (int round = 0; round < 100 && received.size() < 3; ++round) {
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(received, (std::vector<int>{SIGHUP, SIGINT, SIGTERM}));
    }
    for (int i = 0; i < 3; ++i) {
        const int number = kSignals[i];
        struct sigaction now {};
        sigaction(number, &before[i], &now);
        EXPECT_EQ(now.sa_handler, SIG_IGN) << number;
    }
}

} // namespace
