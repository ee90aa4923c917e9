#pragma once
// Everything the class library knows about one kind of control sits in its ControlKind: which
// template controls it builds, the widget it builds for them (with the notifications it sends), its
// window text, the class that CWnd::FromHandle gives it and the traits that dialogs and data
// exchange ask for. A kind registers itself (registerKind) from its own file, kind_<name>.cpp.
#include <qvplatform/resource_script.h>

#include <QString>

#include <memory>

class CWnd;
class QButtonGroup;
class QWidget;

namespace qv::ui {

struct Window;

// Where a control is built: its template, the dialog's client area it goes into, the dialog its
// notifications go to (WM_COMMAND) and the radio group being filled (nullptr: a radio begins one).
struct ControlSite {
    const ControlTemplate& control;
    QWidget* client;
    HWND dialog;
    QButtonGroup*& radioGroup;
};

enum ControlTrait : unsigned {
    kTakesFocus = 0x01, // a tab stop with WS_TABSTOP, else focused by a click
    kEditsText = 0x02,  // text the user types: a failed validation selects it
    kCheckable = 0x04,  // has a check state (DDX_Check, CheckDlgButton)
    kRadio = 0x08,      // one of a group (DDX_Radio)
    kPushButton = 0x10, // Enter presses it while it has the focus; may be the default button
    kBehind = 0x20,     // drawn behind the controls it surrounds (a group box)
    kOwnHeight = 0x40,  // one line high at most: the template's height is that of a dropped-down list
};

struct ControlKind {
    // Whether the kind builds a template control of this class and style.
    bool (*builds)(ControlClass templateClass, DWORD style);
    QWidget* (*build)(const ControlSite& site);
    QString (*text)(const Window& control);
    void (*setText)(Window& control, const QString& text);
    std::unique_ptr<CWnd> (*wrapper)();
    unsigned traits;
    // Messages the control answers itself (nullptr: none): true when handled, with the result.
    bool (*message)(Window& control, UINT message, WPARAM wParam, LRESULT& result) = nullptr;
};

// Call once per kind, from a static initialiser of the kind's file.
bool registerKind(const ControlKind& kind);
// The kind that builds a template control; nullptr when none does.
const ControlKind* kindFor(ControlClass templateClass, DWORD style);
// The kind of a window: nullptr for a window that is no control of a dialog.
const ControlKind* kindOf(const Window* window);
bool hasTrait(const Window* window, ControlTrait trait);

// Sends a control's notification to its dialog.
void notify(HWND dialog, QWidget* control, int id, WORD code);

} // namespace qv::ui
