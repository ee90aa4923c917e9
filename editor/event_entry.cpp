// The event-entry commands of the editor's "Add..." and "Special..." pop-ups: each presets the Edit
// events dialog for one kind of event and inserts its lines after the selected line.
#include "editor/edit_event_dlg.h"
#include "editor/editor_dlg.h"
#include "editor/event_line.h"

#include <messages.h>

namespace {

constexpr uint16_t kAsEntered = 0; // the message field as the user left it
constexpr char kMousePositionHelp[] =
    "paramL is the horizontal (X) and paramH the vertical (Y) position of the pointer on the screen, in pixels.";

} // namespace

void CEditorDlg::InsertEventLines(CEditEventDlg& dialog, std::initializer_list<uint16_t> messages) {
    int selected = m_listEvents.GetCurSel();
    if (selected == LB_ERR && m_listEvents.GetCount() > 0) {
        selected = 0;
        m_listEvents.SetCurSel(0);
    }
    if (dialog.DoModal() != IDOK) {
        return;
    }
    int index = selected;
    for (const uint16_t message : messages) {
        const uint16_t entered = message == kAsEntered ? dialog.m_nMessage : message;
        ++index;
        m_listEvents.InsertString(
            index, FormatEventLine(entered, dialog.m_dwTime, dialog.m_nParamL, dialog.m_nParamH).c_str());
        m_listEvents.SetCurSel(index);
    }
}

void CEditorDlg::InsertExtraEvent(uint16_t kind, const char* help) {
    CEditEventDlg dialog(this);
    dialog.m_nMessage = EXTRA_EVENT;
    dialog.m_nParamL = kind;
    dialog.m_strHelp = help;
    dialog.m_strTimeLabel = "File:";
    InsertEventLines(dialog, {kAsEntered});
}

void CEditorDlg::OnAddMessageBox() {
    InsertExtraEvent(EXTRA_TEXT, "File must contain the name of the text file (numerical only) no extention, "
                                 "ie.:12 is 12.TXT file.");
}

void CEditorDlg::OnShowPicture() {
    InsertExtraEvent(EXTRA_PICTURE, "File must contain the name of the bitmap file (numerical only) no extention, "
                                    "ie.:33 is 33.DIB file.");
}

void CEditorDlg::OnShowVideo() {
    InsertExtraEvent(EXTRA_VIDEO, "File must contain the name of the video file (numerical only) no extention, "
                                  "ie.:12 is 12.AVI file.");
}

void CEditorDlg::OnPlaySound() {
    InsertExtraEvent(EXTRA_SOUND, "File must contain the name of the sound file (numerical only) no extention, "
                                  "ie.:12 is 12.WAV file.");
}

void CEditorDlg::OnManualAdd() {
    CEditEventDlg dialog(this);
    InsertEventLines(dialog, {kAsEntered});
}

void CEditorDlg::OnAddMouseMove() {
    CEditEventDlg dialog(this);
    dialog.m_nMessage = WM_MOUSEMOVE;
    dialog.m_strHelp = kMousePositionHelp;
    InsertEventLines(dialog, {kAsEntered});
}

void CEditorDlg::OnAddMouseClick() {
    CEditEventDlg dialog(this);
    dialog.m_nMessage = WM_LBUTTONDBLCLK;
    dialog.m_strHelp = kMousePositionHelp;
    // Always a double click, whatever the message field says.
    InsertEventLines(dialog, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP});
}

void CEditorDlg::OnAddKeyPress() {
    CEditEventDlg dialog(this);
    dialog.m_nMessage = WM_KEYDOWN;
    dialog.m_nParamH = 1;
    dialog.m_strHelp = "paramL=virtual-key code, paramH=repeat count";
    InsertEventLines(dialog, {WM_KEYDOWN, WM_KEYUP});
}

void CEditorDlg::OnAddTypeText() {
    AfxMessageBox("Use: Macro|Send keystrokes only command!", MB_OK | MB_ICONEXCLAMATION);
}
