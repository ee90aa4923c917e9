#pragma once
// Every message box, file dialog and modal dialog goes through one answerer. The real one shows Qt's
// dialogs; a test puts a ScriptedAnswerer in place, scripts the answers in advance and reads back
// what was asked, so no test ever waits on a modal window.
#include <qvplatform/types.h>

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CDialog;
struct HMENU__;

inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_ICONMASK = 0x00F0;
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;
inline constexpr UINT MB_DEFMASK = 0x0F00;
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// File dialog flags (those without an effect here are kept for the callers' sake).
inline constexpr DWORD OFN_READONLY = 0x00000001;
inline constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
inline constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
inline constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr DWORD OFN_CREATEPROMPT = 0x00002000;

// Shows a message box owned by owner (nullptr: the application's main window).
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

namespace qv::ui {

struct MessageBoxQuestion {
    HWND owner;
    std::string caption;
    std::string text;
    UINT type; // MB_ buttons | icon | default button
};

struct FileQuestion {
    HWND owner;
    bool open;                    // open (true) or save as (false)
    std::string title;            // empty: the usual "Open" / "Save As"
    std::string defaultExtension; // without the dot, added to a typed name that has none
    std::string fileName;         // initial name, may be a pattern such as "*.qvm"
    std::string filter;           // "Macro files (*.qvm)|*.qvm|All files (*.*)|*.*||"
    DWORD flags;                  // OFN_
};

struct PopupMenuQuestion {
    HWND owner;
    HMENU__* menu; // the pop-up being tracked
    int x, y;      // screen position of its corner
    UINT flags;    // TPM_
};

class Answerer {
public:
    virtual ~Answerer() = default;
    // Returns IDOK, IDCANCEL, IDYES, IDNO, ...
    virtual int messageBox(const MessageBoxQuestion& question) = 0;
    // The chosen path, or nothing when cancelled.
    virtual std::optional<std::string> fileDialog(const FileQuestion& question) = 0;
    // The command id of the item chosen, 0 when the menu was dismissed.
    virtual UINT popupMenu(const PopupMenuQuestion& question) = 0;
    // A dialog run by DoModal has just been shown; its nested loop is running.
    virtual void modalDialogShown(CDialog& dialog) = 0;
};

// The answerer in use: the one that shows Qt's dialogs unless a test put another in place.
Answerer& answerer();
// Puts answerer in place (not owned); nullptr returns to the real one.
void setAnswerer(Answerer* answerer);

// Answers from a script and records every question. Unscripted questions never block: a message box
// gets its default button, a file dialog is cancelled, a pop-up menu dismissed, a modal dialog is
// ended with IDCANCEL.
class ScriptedAnswerer final : public Answerer {
public:
    using DialogScript = std::function<void(CDialog&)>;

    // Becomes the answerer in use; the destructor puts the previous one back.
    ScriptedAnswerer();
    ~ScriptedAnswerer() override;
    ScriptedAnswerer(const ScriptedAnswerer&) = delete;
    ScriptedAnswerer& operator=(const ScriptedAnswerer&) = delete;

    // The next message box returns button.
    void answerMessageBox(int button) { m_buttons.push_back(button); }
    // The next file dialog returns path (nothing = cancel).
    void answerFileDialog(std::optional<std::string> path) { m_paths.push_back(std::move(path)); }
    // The next pop-up menu chooses the item with command id (0 = dismiss); an item that is greyed,
    // disabled or not in the menu cannot be chosen and sends nothing.
    void answerPopupMenu(UINT id) { m_menuChoices.push_back(id); }
    // The next modal dialog, once shown, is handed to script, which fills controls and presses a
    // button (or calls EndDialog); a script that does neither leaves it to end with IDCANCEL.
    void answerDialog(DialogScript script) { m_dialogs.push_back(std::move(script)); }

    const std::vector<MessageBoxQuestion>& messageBoxes() const { return m_messageBoxes; }
    const std::vector<FileQuestion>& fileDialogs() const { return m_fileDialogs; }
    const std::vector<PopupMenuQuestion>& popupMenus() const { return m_popupMenus; }
    // Template ids of the modal dialogs shown, in order.
    const std::vector<UINT>& dialogsShown() const { return m_dialogsShown; }
    // Texts of the message boxes shown, in order.
    std::vector<std::string> messageTexts() const;
    // Scripted answers nobody asked for yet.
    std::size_t unusedAnswers() const {
        return m_buttons.size() + m_paths.size() + m_menuChoices.size() + m_dialogs.size();
    }
    void clear();

    int messageBox(const MessageBoxQuestion& question) override;
    std::optional<std::string> fileDialog(const FileQuestion& question) override;
    UINT popupMenu(const PopupMenuQuestion& question) override;
    void modalDialogShown(CDialog& dialog) override;

private:
    Answerer* m_previous;
    std::deque<int> m_buttons;
    std::deque<std::optional<std::string>> m_paths;
    std::deque<UINT> m_menuChoices;
    std::deque<DialogScript> m_dialogs;
    std::vector<MessageBoxQuestion> m_messageBoxes;
    std::vector<FileQuestion> m_fileDialogs;
    std::vector<PopupMenuQuestion> m_popupMenus;
    std::vector<UINT> m_dialogsShown;
};

} // namespace qv::ui
