#pragma once
// The control classes of dialogs. They hold no data of their own beyond CWnd: bind them to a
// template's control with DDX_Control or take one from GetDlgItem (which gives the right class).
#include <qvplatform/afx_window.h>

#include <string>

class CButton : public CWnd {
public:
    int GetCheck() const; // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
    void SetCheck(int check);
};

class CStatic : public CWnd {
public:
    // Icon controls: shows icon (nullptr: none) and returns the previous one.
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
};

// Single-line edits and multi-line (ES_MULTILINE) edits alike.
class CEdit : public CWnd {
public:
    // Selects characters start..end-1; end -1 means to the end, start -1 removes the selection.
    void SetSel(int start, int end, BOOL noScroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(const char* text);
    void LimitText(int count = 0); // 0: no limit
    BOOL SetReadOnly(BOOL readOnly = TRUE);
    int GetLineCount() const;
};

namespace qv::ui {

// What list boxes and combo boxes share: their lines. Programmatic changes do not notify.
class LineControl : public CWnd {
public:
    // Return the index of the new line (sorted lists keep their order), or LB_ERR (LB_ERRSPACE: a list box
    // has no room for it).
    int AddString(const char* text);
    int InsertString(int index, const char* text); // index -1 appends
    int DeleteString(int index);                   // lines left, or LB_ERR
    void ResetContent();
    int GetCount() const;
    // First line at or after start+1 that begins with text (case ignored), wrapping; LB_ERR if none.
    int FindString(int start, const char* text) const;
    int FindStringExact(int start, const char* text) const;

protected:
    int lineText(int index, std::string& text) const; // length, or LB_ERR
    int lineLength(int index) const;
};

} // namespace qv::ui

class CListBox : public qv::ui::LineControl {
public:
    int GetCurSel() const;    // LB_ERR when none
    int SetCurSel(int index); // -1 clears the selection (and returns LB_ERR)
    int GetText(int index, std::string& text) const { return lineText(index, text); }
    int GetTextLen(int index) const { return lineLength(index); }
    int SelectString(int start, const char* text); // selects what FindString finds
    int GetTopIndex() const;
    int SetTopIndex(int index);
    BOOL SetTabStops(int count, const int* stops); // dialog units; none: every 32
    // Makes room for items more lines of bytes characters in all before they are added, so a long list
    // is filled without moving what it holds; returns the lines it has room for, or LB_ERRSPACE.
    int InitStorage(int items, UINT bytes);
};

class CComboBox : public qv::ui::LineControl {
public:
    int GetCurSel() const;
    int SetCurSel(int index);
    int GetLBText(int index, std::string& text) const { return lineText(index, text); }
    int GetLBTextLen(int index) const { return lineLength(index); }
    int SelectString(int start, const char* text);
};

inline constexpr int LB_ERR = -1;
inline constexpr int LB_ERRSPACE = -2;
inline constexpr int CB_ERR = -1;
