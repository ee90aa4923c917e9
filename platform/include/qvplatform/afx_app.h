#pragma once
// The application object, its message loop and the application message box.
#include <qvplatform/afx_window.h>

#include <string>

class CWinApp {
public:
    // The one application object (static in the program).
    explicit CWinApp(const char* appName = nullptr);
    virtual ~CWinApp();
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    virtual BOOL InitInstance() { return TRUE; }
    virtual int ExitInstance() { return 0; }
    // The message loop: runs until PostQuitMessage; returns its exit code.
    virtual int Run();
    // Every keyboard message passes here first; the base hands it to the windows from the focus
    // window up (CWnd::PreTranslateMessage).
    virtual BOOL PreTranslateMessage(MSG* message);
    HICON LoadIcon(UINT id) const;
    // Colours of the dialogs built from now on: background and text.
    void SetDialogBkColor(COLORREF background = RGB(192, 192, 192), COLORREF text = RGB(0, 0, 0));
    // Shows the wait cursor (1) or removes it (-1).
    void DoWaitCursor(int code);

    CWnd* m_pMainWnd = nullptr;
    // The title: string resource 57344 of the program when it has one, else the program's name.
    std::string m_strAppName;
    // The command line after the program's name, arguments joined by single blanks.
    const std::string& CommandLine() const { return m_commandLine; }

private:
    friend int AfxWinMain(int argc, char** argv);
    std::string m_commandLine;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
HINSTANCE AfxGetInstanceHandle();
const char* AfxGetAppName();
// The program's entry: makes the Qt application, runs InitInstance and the message loop of the
// application object, then ExitInstance. main() returns its result.
int AfxWinMain(int argc, char** argv);

// A message box owned by the main window with the application's title as caption.
int AfxMessageBox(const char* text, UINT type = MB_OK, UINT helpId = 0);
inline int AfxMessageBox(const std::string& text, UINT type = MB_OK, UINT helpId = 0) {
    return AfxMessageBox(text.c_str(), type, helpId);
}
