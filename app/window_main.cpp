// The entry of the window part of the program, a library the program loads only when it shows windows
// or needs the toolkit's screen (quorvex_window.h).
#include "app/quorvex_window.h"
#include "app/recorder_app.h"

#include <QString>
#include <QtGlobal>

#include <cstdio>

static CRecorderApp theApp;

namespace {

// A command's output is its own lines; Qt's notes about the session would get in their way.
void quietQtNotes() {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg) {
            std::fprintf(stderr, "quorvex: %s\n", text.toLocal8Bit().constData());
        }
    });
}

} // namespace

extern "C" int QuorvexWindowMain(int argc, char** argv, const CommandLineOptions* command) {
    if (command) {
        quietQtNotes();
        theApp.RunCommandInstead(*command);
    }
    return AfxWinMain(argc, argv);
}
