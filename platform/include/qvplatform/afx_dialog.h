#pragma once
// CDialog: a window built from a dialog template, modeless (Create) or modal (DoModal), with data
// exchange and validation between controls and members.
#include <qvplatform/afx_controls.h>
#include <qvplatform/afx_window.h>

#include <concepts>
#include <cstdint>
#include <string>

class CDataExchange;

namespace qv::ui {
// The member types a data exchange takes.
template <class T, class... Types>
concept OneOf = (std::same_as<T, Types> || ...);
} // namespace qv::ui

class CDialog : public CWnd {
public:
    explicit CDialog(UINT templateId = 0, CWnd* parent = nullptr);
    ~CDialog() override;

    // Modeless: builds the window from the template, runs OnInitDialog and shows it when the template
    // says WS_VISIBLE. FALSE when the template is missing.
    BOOL Create(UINT templateId, CWnd* parent = nullptr);
    // Modal: builds, initialises and shows the window over its owner and runs a nested loop until
    // EndDialog; returns its result (-1 when the template is missing). The answerer sees the dialog
    // once it is shown.
    virtual int DoModal();
    void EndDialog(int result);
    bool IsModal() const { return m_modal; }
    // EndDialog was called (the result is GetResult()).
    bool HasEnded() const { return m_ended; }
    int GetResult() const { return m_result; }
    UINT GetTemplateId() const { return m_templateId; }

    // Pushes the members to the controls (FALSE) or takes and validates the controls (TRUE); a failed
    // validation has shown its message, focused the control and returns FALSE.
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual BOOL OnInitDialog(); // UpdateData(FALSE); TRUE focuses the first tab stop
    virtual void OnOK();         // UpdateData(TRUE), then EndDialog(IDOK)
    virtual void OnCancel();     // EndDialog(IDCANCEL)

    // Enter presses the focused push button, else the default one (IDOK when none); Escape sends
    // IDCANCEL in a modal dialog or one with a Cancel button.
    BOOL PreTranslateMessage(MSG* message) override;
    void SetDefID(UINT id);
    DWORD GetDefID() const;
    void GotoDlgCtrl(CWnd* control);
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    // Dialog units to pixels with the dialog font's base units.
    void MapDialogRect(RECT* rect) const;

protected:
    virtual void DoDataExchange(CDataExchange* exchange);
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    CWnd* m_pParentWnd;

    DECLARE_MESSAGE_MAP()

private:
    bool build(CWnd* parent);
    UINT m_templateId;
    bool m_modal = false;
    bool m_ended = false;
    int m_result = 0;
    void* m_loop = nullptr; // the nested loop of DoModal
    int m_baseX = 0, m_baseY = 0;
};

class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate);
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    HWND m_hWndLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    // Ends the exchange as failed (UpdateData returns FALSE and focuses the last control).
    [[noreturn]] void Fail();
};

// Text of a control (edit, static, button, editable combo box) as a string or a decimal number:
// spaces and tabs around the number are allowed, anything else (or a number outside the type)
// gives "Please enter an integer.".
void DDX_Text(CDataExchange* exchange, int id, std::string& value);
template <class Integer>
requires qv::ui::OneOf<Integer, int16_t, uint16_t, int32_t, uint32_t>
void DDX_Text(CDataExchange* exchange, int id, Integer& value);
// Check box state: 0, 1 (2 for three-state).
template <class Flag>
requires qv::ui::OneOf<Flag, int32_t, int16_t>
void DDX_Check(CDataExchange* exchange, int id, Flag& value);
// id is the first radio button of a group (WS_GROUP to the next WS_GROUP); value the index of the
// checked one, -1 for none.
template <class Index>
requires qv::ui::OneOf<Index, int32_t, int16_t>
void DDX_Radio(CDataExchange* exchange, int id, Index& value);
void DDX_LBIndex(CDataExchange* exchange, int id, int& index);
// Loading selects the first line that begins with value (case ignored); taking gives the selected
// line ("" when none).
void DDX_LBString(CDataExchange* exchange, int id, std::string& value);
void DDX_CBIndex(CDataExchange* exchange, int id, int& index);
void DDX_CBString(CDataExchange* exchange, int id, std::string& value);
void DDX_Control(CDataExchange* exchange, int id, CWnd& control);
// When taking: more than count bytes gives "Please enter no more than %1 characters." (%1 = count).
void DDV_MaxChars(CDataExchange* exchange, const std::string& value, int count);

// The file-open and file-save dialogs, through the answerer.
class CFileDialog {
public:
    // filter: "Macro files (*.qvm)|*.qvm|All files (*.*)|*.*||"
    CFileDialog(BOOL openFileDialog, const char* defaultExtension = nullptr, const char* fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, const char* filter = nullptr,
                CWnd* parent = nullptr);
    // IDOK or IDCANCEL. After OK the chosen file's folder is the current directory, unless the flags
    // hold OFN_NOCHANGEDIR.
    int DoModal();
    std::string GetPathName() const { return m_path; }
    std::string GetFileName() const;  // without directory
    std::string GetFileTitle() const; // without directory and extension
    std::string GetFileExt() const;   // without the dot
    std::string m_title;              // dialog caption; empty: the usual one

private:
    bool m_open;
    std::string m_defaultExtension;
    std::string m_fileName;
    DWORD m_flags;
    std::string m_filter;
    CWnd* m_parent;
    std::string m_path;
};
