#include "app/recorder_app.h"

#include "resources/app_strings.h"

// The string table is in place before the application object takes its title from it.
static const bool g_stringsRegistered = (RegisterAppStrings(), true);
static CRecorderApp theApp;

int main(int argc, char** argv) {
    return AfxWinMain(argc, argv);
}
