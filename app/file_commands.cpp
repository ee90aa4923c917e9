// The File menu, Delete current macro and the edit cycle: which file, which engine call, and what the
// user sees and the log records.
#include "app/command_ids.h"
#include "app/globals.h"
#include "app/main_dlg.h"
#include "editor/editor_dlg.h"
#include "editor/new_macro_dlg.h"

#include <messages.h>
#include <qvhooks.h>

#include <strings.h>

namespace {

constexpr char kOpenFilter[] = "Ostrel macros|*.qvm|Import *.txt|*.txt|All|*.*||";
constexpr char kTemplateFilter[] = "Templates|*.qvt|Ostrel macros|*.qvm|All|*.*||";
constexpr char kSaveAsFilter[] = "Ostrel macros|*.qvm|Templates|*.qvt|Export *.txt|*.txt|All|*.*||";
constexpr char kEditFile[] = "tempout.tmp";
constexpr char kLoadingError[] = "Error:\nLoading file";
constexpr char kSavingError[] = "Error:\nSaving file";

// A chosen file is a text event list by its extension, whatever its case.
bool IsTextList(const CFileDialog& dialog) {
    return strcasecmp(dialog.GetFileExt().c_str(), "TXT") == 0;
}

// The engine opens the file named in macroPath; a longer name would be cut to another file's name.
bool FitsMacroPath(const std::string& path) {
    return path.size() < sizeof(g_options.macroPath);
}

void TakeDisplaySize(HWND mainWindow) {
    const DisplaySize display = GetDisplaySize(mainWindow);
    g_options.screenWidth = display.width;
    g_options.screenHeight = display.height;
}

} // namespace

void CMainDlg::RefreshSendKeystrokes() {
    EnableCommand(ID_SEND_KEYSTROKES, g_options.keystrokes[0] != '\0', false);
}

void CMainDlg::SetWindowMenuChecks() {
    SetMenuCheck(ID_MIN_ON_RECORD, g_options.flags & OPT_MIN_ON_RECORD);
    SetMenuCheck(ID_MIN_ON_PLAY, g_options.flags & OPT_MIN_ON_PLAY);
    SetMenuCheck(ID_ALWAYS_ON_TOP, g_options.flags & OPT_ALWAYS_ON_TOP);
}

void CMainDlg::EnterEmptyMacroState() {
    EnableNoMacroState();
    EnableCommand(ID_RECORD, true, true);
    EnableCommand(ID_EXECUTE_AND_RECORD, true, false);
    RefreshSendKeystrokes();
}

void CMainDlg::StartEmptyMacro() {
    DELETEMSG();
    ResetOptions(m_hWnd);
    EnterEmptyMacroState();
    RefreshExecuteFirst();
    // The title names the file Save now writes.
    SetMacroTitle();
    m_bUnsaved = false;
    m_bNeverSaved = true;
}

void CMainDlg::OnFileNew() {
    if (AfxMessageBox("Do you want to create a new macro?", MB_YESNO) != IDYES) {
        return;
    }
    CNewMacroDlg dialog(this);
    if (dialog.DoModal() != IDOK) {
        return;
    }
    StartEmptyMacro();
    UpdateData(FALSE);
    if (dialog.m_strType == kKeystrokesScript) {
        SendMessage(WM_COMMAND, ID_DEFINE_KEYSTROKES, 0);
    }
    m_log.WriteLine("New macro");
}

void CMainDlg::OnFileOpen() {
    CFileDialog dialog(TRUE, "qvm", "*.qvm", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, kOpenFilter, this);
    if (dialog.DoModal() == IDOK) {
        OpenMacro(dialog.GetPathName(), IsTextList(dialog));
    }
    UpdateData(FALSE);
}

bool CMainDlg::OpenMacro(const std::string& path, bool textList) {
    const auto failed = [&] {
        AfxMessageBox(kLoadingError, MB_OK);
        if (textList) {
            m_log.WriteLine("Error Loading:" + path);
        } else {
            m_log.WriteLine("Error Loading:");
            m_log.WriteLine(path);
        }
        return false;
    };
    if (!textList && !FitsMacroPath(path)) {
        return failed(); // refused before anything is replaced
    }
    DELETEMSG();
    m_bUnsaved = false; // nothing is left to save
    ResetOptions(m_hWnd);
    if (textList) {
        if (!TXTIMPORTRECORDEDMSGS(path.c_str())) {
            return failed();
        }
    } else {
        CopyText(g_options.macroPath, path);
        if (!LOADRECORDEDMSGS(&g_options, 1)) {
            // A damaged header read so far is not kept as the options of the empty macro.
            ResetOptions(m_hWnd);
            return failed();
        }
        // The file the user opened, not the name stored inside it: the title shows it and Save writes it.
        CopyText(g_options.macroPath, path);
    }
    if (!CheckResolution()) {
        // The user does not want the macro at this display size: it is not opened.
        StartEmptyMacro();
        return false;
    }
    EnableMacroState();
    SetMacroTitle();
    RefreshExecuteFirst();
    SetWindowMenuChecks();
    RefreshSendKeystrokes();
    SetWindowPos(g_options.flags & OPT_ALWAYS_ON_TOP ? &wndTopMost : &wndNoTopMost, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    if (g_options.flags & OPT_SHOW_DESCRIPTION) {
        MessageBox(FieldText(g_options.description).c_str(), "Description", MB_ICONINFORMATION | MB_OK);
    }
    m_log.WriteLine("OK load:");
    m_log.WriteLine(FieldText(g_options.macroPath));
    m_bUnsaved = false;
    m_bNeverSaved = textList;
    return true;
}

BOOL CMainDlg::CheckResolution() {
    const DisplaySize display = GetDisplaySize(m_hWnd);
    if ((static_cast<uint16_t>(g_options.screenWidth) == display.width &&
         static_cast<uint16_t>(g_options.screenHeight) == display.height) ||
        !(g_options.flags & OPT_RECORD_MOUSE)) {
        m_log.WriteLine("OK resolution");
        return 1;
    }
    const std::string size =
        std::to_string(g_options.screenWidth) + " x " + std::to_string(g_options.screenHeight) + " pixels";
    m_log.WriteLine("Diferent display resolution:");
    m_log.WriteLine(size);
    const std::string question = "This macro was created on diferent display resolution!\nChange the resolution of "
                                 "your display adaptor to:\n" +
                                 size + "\nContinue?";
    return AfxMessageBox(question, MB_YESNO | MB_ICONINFORMATION) == IDYES ? 1 : 0;
}

void CMainDlg::OnFileOpenTemplate() {
    if (AfxMessageBox("Do you want to overwrite the current options from the template file?",
                      MB_YESNO | MB_ICONINFORMATION) != IDYES) {
        return;
    }
    CFileDialog dialog(TRUE, "qvt", "*.qvt", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR, kTemplateFilter,
                       this);
    if (dialog.DoModal() == IDOK) {
        LoadTemplate(dialog.GetPathName());
    }
    SetWindowMenuChecks();
}

bool CMainDlg::LoadTemplate(const std::string& path) {
    // The events keep their own file: Save never writes into the template or the file named inside it.
    const std::string macroPath = FieldText(g_options.macroPath);
    bool loaded = false;
    if (FitsMacroPath(path)) {
        ResetOptions(m_hWnd);
        CopyText(g_options.macroPath, path);
        loaded = LOADRECORDEDMSGS(&g_options, 0) != 0;
        if (!loaded) {
            ResetOptions(m_hWnd);
        }
    }
    CopyText(g_options.macroPath, macroPath);
    if (!loaded) {
        AfxMessageBox(kLoadingError, MB_OK);
        m_log.WriteLine("Error Loading:");
        m_log.WriteLine(path);
        return false;
    }
    if (g_options.flags & OPT_SHOW_DESCRIPTION) {
        MessageBox(FieldText(g_options.description).c_str(), "Description", MB_ICONINFORMATION | MB_OK);
    }
    CopyText(g_options.description, "Tipe description here!");
    EnableMacroState();
    m_log.WriteLine("OK load template:");
    m_log.WriteLine(path);
    return true;
}

void CMainDlg::OnFileSave() {
    SaveMacro();
}

bool CMainDlg::SaveMacro() {
    TakeDisplaySize(m_hWnd);
    g_options.startOffset = 0;
    if (!SAVERECORDEDMSGS(&g_options)) {
        AfxMessageBox(kSavingError, MB_OK);
        m_log.WriteLine("Error Saving:");
        m_log.WriteLine(FieldText(g_options.macroPath));
        return false;
    }
    m_bUnsaved = false;
    m_bNeverSaved = false;
    return true;
}

void CMainDlg::OnFileSaveAs() {
    SaveMacroAs();
}

bool CMainDlg::SaveMacroAs() {
    CFileDialog dialog(FALSE, "qvm", "noname.qvm", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR,
                       kSaveAsFilter, this);
    if (dialog.DoModal() != IDOK) {
        return false;
    }
    TakeDisplaySize(m_hWnd);
    const std::string path = dialog.GetPathName();
    if (IsTextList(dialog)) {
        if (!TXTEXPORTRECORDEDMSGS(path.c_str(), 1)) {
            AfxMessageBox(kSavingError, MB_OK);
            m_log.WriteLine("Error Saving export txt:" + path);
            return false;
        }
        m_bUnsaved = false;
        return true;
    }
    const std::string previousPath = FieldText(g_options.macroPath);
    CopyText(g_options.macroPath, path);
    g_options.startOffset = 0;
    if (!FitsMacroPath(path) || !SAVERECORDEDMSGS(&g_options)) {
        // Save goes on writing the file the title names.
        CopyText(g_options.macroPath, previousPath);
        AfxMessageBox(kSavingError, MB_OK);
        m_log.WriteLine("Error Saving:");
        m_log.WriteLine(path);
        return false;
    }
    m_log.WriteLine("OK save:");
    m_log.WriteLine(FieldText(g_options.macroPath));
    SetMacroTitle();
    m_bUnsaved = false;
    m_bNeverSaved = false;
    return true;
}

void CMainDlg::OnEditMacro() {
    CEditorDlg editor(nullptr, kEditFile);
    if (!TXTEXPORTRECORDEDMSGS(kEditFile, 1)) {
        AfxMessageBox(kSavingError, MB_OK);
        m_log.WriteLine("EDIT Error Saving file");
        m_log.WriteLine(kEditFile);
        return;
    }
    if (editor.DoModal() != IDOK) {
        return;
    }
    DELETEMSG();
    m_bUnsaved = true;
    if (!TXTIMPORTRECORDEDMSGS(kEditFile)) {
        AfxMessageBox(kLoadingError, MB_OK);
        m_log.WriteLine("EDIT Error Loading file");
        m_log.WriteLine(kEditFile);
    }
}

void CMainDlg::OnDeleteMacro() {
    if (AfxMessageBox("Do you want to delete the recorded macro?", MB_YESNO) != IDYES) {
        return;
    }
    m_log.WriteLine("Deleting macro");
    CopyText(g_options.keystrokes, "");
    DELETEMSG();
    EnterEmptyMacroState();
    m_bUnsaved = false;
}

bool CMainDlg::MayLeave() {
    if (m_bCompiled || m_bQuitOnStop || m_bSignalled || !m_bUnsaved) {
        return true;
    }
    // No hook runs while the user answers: a recording ends as Stop ends it, a playback stops.
    if (GetDlgItem(ID_STOP)->IsWindowEnabled()) {
        OnStop();
    }
    if (m_bPlaying) {
        INSTALLFILTER(HOOK_PLAYBACK, 0);
        EndPlayback(false, false);
    }
    switch (AfxMessageBox("Save the recorded macro?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return m_bNeverSaved ? SaveMacroAs() : SaveMacro();
    case IDNO:
        return true;
    default:
        return false;
    }
}
