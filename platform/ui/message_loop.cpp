#include "ui/message_loop.h"

#include <qvplatform/user.h>

#include <QApplication>

#include <optional>

namespace qv::ui {
namespace {

bool s_running = false;
std::optional<int> s_pendingQuit;

} // namespace

int runMessageLoop() {
    if (s_pendingQuit) {
        const int code = *s_pendingQuit;
        s_pendingQuit.reset();
        return code;
    }
    s_running = true;
    const int code = QApplication::exec();
    s_running = false;
    return code;
}

} // namespace qv::ui

void PostQuitMessage(int exitCode) {
    // Qt's exit before its loop runs would make every later nested loop (a modal dialog) return at
    // once; the quit waits for the loop instead.
    if (qv::ui::s_running) {
        QCoreApplication::exit(exitCode);
    } else {
        qv::ui::s_pendingQuit = exitCode;
    }
}
