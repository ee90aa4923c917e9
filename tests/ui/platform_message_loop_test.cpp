// The quit message: it ends the message loop that runs, or the next one to start, and never cuts short
// the nested loops (modal dialogs) that run while no message loop does, as in a test.
#include "support/dialog_fixture.h"

#include <qvplatform/afx_app.h>
#include <qvplatform/user.h>

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

namespace {

// How a nested loop ends: 5 when its own exit came, -1 when it returned at once.
int nestedLoop() {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(5); });
    return loop.exec();
}

TEST(MessageLoop, AQuitWithoutARunningLoopWaitsForTheLoop) {
    qvtest::application();
    PostQuitMessage(3);
    EXPECT_EQ(nestedLoop(), 5) << "a window closed in a test leaves later dialogs working";
    CWinApp app("test");
    EXPECT_EQ(app.Run(), 3) << "the waiting quit ends the loop at once";
    QTimer::singleShot(0, [] { PostQuitMessage(4); });
    EXPECT_EQ(app.Run(), 4);
    EXPECT_EQ(nestedLoop(), 5);
}

} // namespace
