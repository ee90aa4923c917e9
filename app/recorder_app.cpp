#include "app/recorder_app.h"

#include "app/command_ids.h"
#include "app/main_dlg.h"

#include <QApplication>
#include <QPalette>

#include <cstdlib>
#include <ctime>

namespace {

// Dialogs in light grey with black text; greyed controls keep their own text colour.
void setDialogColours(QColor background, QColor text) {
    QPalette palette = QApplication::palette();
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button}) {
        palette.setColor(role, background);
    }
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
            palette.setColor(group, role, text);
        }
    }
    QApplication::setPalette(palette);
}

} // namespace

BOOL CRecorderApp::InitInstance() {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    setDialogColours(QColor(192, 192, 192), QColor(0, 0, 0));
    m_pMainWnd = new CMainDlg(CommandLine());
    m_pMainWnd->SetIcon(LoadIcon(IDI_PROGRAM), TRUE);
    return TRUE;
}

int CRecorderApp::ExitInstance() {
    delete m_pMainWnd;
    m_pMainWnd = nullptr;
    return CWinApp::ExitInstance();
}
