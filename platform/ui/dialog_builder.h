#pragma once
// Widgets of a dialog template: the frame, the client area and the controls, placed in dialog units
// converted through the dialog font's base units.
#include <qvplatform/resource_script.h>

#include <QColor>

class QWidget;

namespace qv::ui {

struct BuiltDialog {
    QWidget* frame = nullptr;
    QWidget* client = nullptr;
    int baseX = 0; // dialog font's average character width
    int baseY = 0; // dialog font's height
};

// The frame and client of a template (no controls yet); owner's frame is the parent, if any.
BuiltDialog buildDialogFrame(const DialogTemplate& dialog, QWidget* owner);
// Creates the controls in template order, each by its kind (control_kind.h); their notifications go
// as WM_COMMAND to dialog.
void buildControls(const DialogTemplate& dialog, const BuiltDialog& built, HWND window);

// Colours of dialogs built from now on (CWinApp::SetDialogBkColor).
void setDialogColours(QColor background, QColor text);

// Dialog units to pixels.
inline int dialogX(int units, int baseX) {
    return (units * baseX + 2) / 4;
}
inline int dialogY(int units, int baseY) {
    return (units * baseY + 4) / 8;
}

} // namespace qv::ui
