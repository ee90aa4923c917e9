#pragma once
// CWnd: a window with its handle and message map. SendMessage/PostMessage to the handle reach
// WindowProc, which dispatches through the message maps of the class and its bases:
//
//   class CMainDlg : public CDialog { ... DECLARE_MESSAGE_MAP() };
//   BEGIN_MESSAGE_MAP(CMainDlg, CDialog)
//   ON_WM_PAINT()
//   ON_COMMAND(1044, OnPlay)
//   ON_MESSAGE(WM_COMPILEDSTART, OnCompiledStart)
//   END_MESSAGE_MAP()
#include <qvplatform/answerer.h>
#include <qvplatform/gdi.h>
#include <qvplatform/menu.h>
#include <qvplatform/user.h>

#include <functional>
#include <string>
#include <vector>

class QWidget;
class CWnd;
class CMenu;

using CString = std::string;

namespace qv::ui {

struct MessageMapEntry {
    UINT message;         // WM_COMMAND for commands and control notifications
    WORD code;            // notification code of WM_COMMAND (0 for menus, accelerators, buttons)
    UINT firstId, lastId; // command id range of WM_COMMAND
    std::function<LRESULT(CWnd&, WPARAM, LPARAM)> handler;
};

struct MessageMap {
    const MessageMap* base;
    std::vector<MessageMapEntry> entries;
};

template <class T> MessageMapEntry onCommand(UINT id, void (T::*handler)()) {
    return {WM_COMMAND, 0, id, id, [handler](CWnd& w, WPARAM, LPARAM) -> LRESULT {
                (static_cast<T&>(w).*handler)();
                return 0;
            }};
}
template <class T> MessageMapEntry onCommandRange(UINT first, UINT last, void (T::*handler)(UINT)) {
    return {WM_COMMAND, 0, first, last, [handler](CWnd& w, WPARAM wParam, LPARAM) -> LRESULT {
                (static_cast<T&>(w).*handler)(LOWORD(wParam));
                return 0;
            }};
}
template <class T> MessageMapEntry onControl(WORD code, UINT id, void (T::*handler)()) {
    return {WM_COMMAND, code, id, id, [handler](CWnd& w, WPARAM, LPARAM) -> LRESULT {
                (static_cast<T&>(w).*handler)();
                return 0;
            }};
}
template <class T> MessageMapEntry onMessage(UINT message, LRESULT (T::*handler)(WPARAM, LPARAM)) {
    return {message, 0, 0, 0, [handler](CWnd& w, WPARAM wParam, LPARAM lParam) -> LRESULT {
                return (static_cast<T&>(w).*handler)(wParam, lParam);
            }};
}
template <class T> MessageMapEntry onPlainMessage(UINT message, void (T::*handler)()) {
    return {message, 0, 0, 0, [handler](CWnd& w, WPARAM, LPARAM) -> LRESULT {
                (static_cast<T&>(w).*handler)();
                return 0;
            }};
}
template <class T, class Id> MessageMapEntry onTimer(void (T::*handler)(Id)) {
    return {WM_TIMER, 0, 0, 0, [handler](CWnd& w, WPARAM wParam, LPARAM) -> LRESULT {
                (static_cast<T&>(w).*handler)(Id(wParam));
                return 0;
            }};
}
// Mouse messages: the key flags and the point in client coordinates.
template <class T> MessageMapEntry onMouse(UINT message, void (T::*handler)(UINT, POINT)) {
    return {message, 0, 0, 0, [handler](CWnd& w, WPARAM wParam, LPARAM lParam) -> LRESULT {
                (static_cast<T&>(w).*handler)(UINT(wParam), POINT{int16_t(LOWORD(lParam)), int16_t(HIWORD(lParam))});
                return 0;
            }};
}

template <class T> MessageMapEntry onDropFiles(void (T::*handler)(HDROP)) {
    return {WM_DROPFILES, 0, 0, 0, [handler](CWnd& w, WPARAM wParam, LPARAM) -> LRESULT {
                (static_cast<T&>(w).*handler)(reinterpret_cast<HDROP>(wParam));
                return 0;
            }};
}

} // namespace qv::ui

#define DECLARE_MESSAGE_MAP()                                                                                          \
protected:                                                                                                             \
    const qv::ui::MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                         \
    const qv::ui::MessageMap* theClass::GetMessageMap() const {                                                        \
        using ThisClass = theClass;                                                                                    \
        static const qv::ui::MessageMap map {                                                                          \
            baseClass::GetMessageMap(), {
#define END_MESSAGE_MAP()                                                                                              \
    }                                                                                                                  \
    }                                                                                                                  \
    ;                                                                                                                  \
    return &map;                                                                                                       \
    }

#define ON_COMMAND(id, handler) qv::ui::onCommand<ThisClass>(id, &ThisClass::handler),
#define ON_COMMAND_RANGE(first, last, handler) qv::ui::onCommandRange<ThisClass>(first, last, &ThisClass::handler),
#define ON_CONTROL(code, id, handler) qv::ui::onControl<ThisClass>(code, id, &ThisClass::handler),
#define ON_BN_CLICKED(id, handler) ON_CONTROL(BN_CLICKED, id, handler)
#define ON_BN_DOUBLECLICKED(id, handler) ON_CONTROL(BN_DOUBLECLICKED, id, handler)
#define ON_EN_CHANGE(id, handler) ON_CONTROL(EN_CHANGE, id, handler)
#define ON_LBN_SELCHANGE(id, handler) ON_CONTROL(LBN_SELCHANGE, id, handler)
#define ON_LBN_DBLCLK(id, handler) ON_CONTROL(LBN_DBLCLK, id, handler)
#define ON_CBN_SELCHANGE(id, handler) ON_CONTROL(CBN_SELCHANGE, id, handler)
#define ON_MESSAGE(message, handler) qv::ui::onMessage<ThisClass>(message, &ThisClass::handler),
#define ON_WM_CLOSE() qv::ui::onPlainMessage<ThisClass>(WM_CLOSE, &ThisClass::OnClose),
#define ON_WM_DESTROY() qv::ui::onPlainMessage<ThisClass>(WM_DESTROY, &ThisClass::OnDestroy),
#define ON_WM_PAINT() qv::ui::onPlainMessage<ThisClass>(WM_PAINT, &ThisClass::OnPaint),
#define ON_WM_TIMER() qv::ui::onTimer(&ThisClass::OnTimer),
#define ON_WM_LBUTTONDOWN() qv::ui::onMouse<ThisClass>(WM_LBUTTONDOWN, &ThisClass::OnLButtonDown),
#define ON_WM_MOUSEMOVE() qv::ui::onMouse<ThisClass>(WM_MOUSEMOVE, &ThisClass::OnMouseMove),
#define ON_WM_LBUTTONUP() qv::ui::onMouse<ThisClass>(WM_LBUTTONUP, &ThisClass::OnLButtonUp),
#define ON_WM_LBUTTONDBLCLK() qv::ui::onMouse<ThisClass>(WM_LBUTTONDBLCLK, &ThisClass::OnLButtonDblClk),
#define ON_WM_DROPFILES() qv::ui::onDropFiles(&ThisClass::OnDropFiles),
#define ON_WM_RBUTTONDOWN() qv::ui::onMouse<ThisClass>(WM_RBUTTONDOWN, &ThisClass::OnRButtonDown),

class CWnd {
public:
    CWnd() = default;
    // Destroys the window if it is still there.
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object of a handle: the CWnd that owns it, else a wrapper of the right control class
    // (CButton, CEdit, CListBox, CComboBox, CStatic or CWnd) that lives as long as the handle.
    static CWnd* FromHandle(HWND window);
    // A window of a class from AfxRegisterWndClass (or nullptr for a plain one). Without WS_CHILD it is
    // a top-level window owned by parent; WS_CAPTION gives it a title bar, else it has no frame.
    // WS_EX_ACCEPTFILES lets files be dropped on it. Sends WM_CREATE; shows it with WS_VISIBLE.
    BOOL CreateEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu = nullptr);
    void DragAcceptFiles(BOOL accept = TRUE);
    // Binds an existing window (e.g. a dialog's control) to this object.
    BOOL Attach(HWND window);
    HWND Detach();

    // The client area and the top-level widget of the window.
    QWidget* widget() const;
    QWidget* frameWidget() const;

    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Keyboard messages pass here (from the focus window up to its top-level window) before the
    // focus widget sees them; TRUE takes the message.
    virtual BOOL PreTranslateMessage(MSG* message);
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    // WM_COMMAND: the message map's command entries; TRUE when one handled it.
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL DestroyWindow();
    // After the window is gone (the object may delete itself here).
    virtual void PostNcDestroy() {}

    void SetWindowText(const char* text);
    void SetWindowText(const std::string& text) { SetWindowText(text.c_str()); }
    CString GetWindowText() const;
    void GetWindowText(CString& text) const { text = GetWindowText(); }
    int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    CWnd* SetFocus();
    static CWnd* GetFocus();
    CWnd* GetParent() const;
    DWORD GetStyle() const;
    int GetDlgCtrlID() const;

    static const CWnd wndTop;
    static const CWnd wndBottom;
    static const CWnd wndTopMost;
    static const CWnd wndNoTopMost;
    BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
    void GetWindowRect(RECT* rect) const;
    void GetClientRect(RECT* rect) const;
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
    void ClientToScreen(POINT* point) const;
    void ClientToScreen(RECT* rect) const;
    void ScreenToClient(POINT* point) const;
    void ScreenToClient(RECT* rect) const;
    // Mouse capture (SetCapture of user.h); the previous holder, or nullptr.
    CWnd* SetCapture();
    static CWnd* GetCapture();
    BOOL FlashWindow(BOOL invert);
    void SetIcon(HICON icon, BOOL big);

    void Invalidate(BOOL erase = TRUE);
    void InvalidateRect(const RECT* rect, BOOL erase = TRUE);
    void UpdateWindow();
    HDC GetDC();
    int ReleaseDC(HDC dc);

    UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* unused = nullptr);
    BOOL KillTimer(UINT_PTR id);

    CWnd* GetDlgItem(int id) const;
    void SetDlgItemText(int id, const char* text);
    CString GetDlgItemText(int id) const;
    int GetDlgItemText(int id, CString& text) const;
    void CheckDlgButton(int id, UINT check);
    UINT IsDlgButtonChecked(int id) const;
    void CheckRadioButton(int firstId, int lastId, int checkId);
    int GetCheckedRadioButton(int firstId, int lastId) const;

    // The window's menu bar (nullptr without one).
    CMenu* GetMenu() const;
    BOOL SetMenu(CMenu* menu);
    void DrawMenuBar();

    // A message box owned by this window; caption nullptr: the application's title.
    int MessageBox(const char* text, const char* caption = nullptr, UINT type = MB_OK);
    void BeginWaitCursor();
    void EndWaitCursor();

protected:
    virtual const qv::ui::MessageMap* GetMessageMap() const;
    // For derived classes that make their own widgets: registers client (inside frame) and routes
    // its messages to this object.
    void AttachWidgets(QWidget* client, QWidget* frame);
    // The message being handled (GetCurrentMessage of the original class library).
    const MSG* GetCurrentMessage() const { return &m_current; }
    // Runs DefWindowProc on the message being handled.
    LRESULT Default();

private:
    bool dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    MSG m_current{};
    bool m_ownsWindow = false;
};

// A window class: the cursor over its windows, the background their paints erase to (nullptr: the
// desktop's window colour) and their icon. Returns the class name for CWnd::CreateEx.
const char* AfxRegisterWndClass(UINT classStyle, HCURSOR cursor = nullptr, HBRUSH background = nullptr,
                                HICON icon = nullptr);

// Centres window over reference (nullptr: the desktop) keeping its size; the left edge goes to the
// nearest multiple of 8 pixels.
void CenterOverWindow(CWnd* reference, CWnd* window, BOOL repaint);
void CenterOverWindow(HWND reference, HWND window, BOOL repaint);

// The device context of a WM_PAINT handler.
class CPaintDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC();
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    HDC m_hDC;
    PAINTSTRUCT m_ps;

private:
    HWND m_hWnd;
};

// The wait cursor for the object's lifetime.
class CWaitCursor {
public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
    void Restore();

private:
    bool m_active = true;
};
