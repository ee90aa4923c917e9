#pragma once
// The application object: seeds the random numbers, sets the dialog colours and creates the main
// window.
#include <qvplatform/afxwin.h>

class CRecorderApp : public CWinApp {
public:
    BOOL InitInstance() override;
    // Deletes the main window object, whose window is gone by now.
    int ExitInstance() override;
};
