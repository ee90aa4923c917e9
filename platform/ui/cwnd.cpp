// CWnd: handle, message map dispatch and the window operations as members.
#include "ui/control_kind.h"
#include "ui/key_filter.h"
#include "ui/window.h"

#include <qvplatform/afx_app.h>
#include <qvplatform/afx_controls.h>
#include <qvplatform/afx_menu.h>
#include <qvplatform/afx_window.h>

#include <QApplication>

#include <memory>
#include <unordered_map>

namespace {

// Objects bound to handles, and the wrappers FromHandle made for handles nobody bound.
std::unordered_map<HWND, CWnd*>& attached() {
    static std::unordered_map<HWND, CWnd*> objects;
    return objects;
}
std::unordered_map<HWND, std::unique_ptr<CWnd>>& wrappers() {
    static std::unordered_map<HWND, std::unique_ptr<CWnd>> objects;
    return objects;
}

// The class of a control's kind; a plain CWnd for any other window.
std::unique_ptr<CWnd> wrapperFor(HWND window) {
    const qv::ui::ControlKind* kind = qv::ui::kindOf(qv::ui::findWindow(window));
    return kind ? kind->wrapper() : std::make_unique<CWnd>();
}

// Maps both corners of a rectangle.
template <class Map> void mapCorners(RECT* rect, Map map) {
    POINT topLeft{rect->left, rect->top};
    POINT bottomRight{rect->right, rect->bottom};
    map(&topLeft);
    map(&bottomRight);
    *rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

} // namespace

const CWnd CWnd::wndTop;
const CWnd CWnd::wndBottom;
const CWnd CWnd::wndTopMost;
const CWnd CWnd::wndNoTopMost;

CWnd::~CWnd() {
    if (m_hWnd && m_ownsWindow && IsWindow(m_hWnd)) {
        qv::gdi::setWindowProcedure(m_hWnd, nullptr);
        ::DestroyWindow(m_hWnd);
    }
    Detach();
}

CWnd* CWnd::FromHandle(HWND window) {
    if (!IsWindow(window)) {
        return nullptr;
    }
    if (auto found = attached().find(window); found != attached().end()) {
        return found->second;
    }
    std::erase_if(wrappers(), [](const auto& entry) { return !IsWindow(entry.first); });
    auto& wrapper = wrappers()[window];
    if (!wrapper) {
        wrapper = wrapperFor(window);
        wrapper->m_hWnd = window;
    }
    return wrapper.get();
}

BOOL CWnd::Attach(HWND window) {
    if (!IsWindow(window) || m_hWnd) {
        return FALSE;
    }
    m_hWnd = window;
    attached()[window] = this;
    return TRUE;
}

HWND CWnd::Detach() {
    const HWND window = std::exchange(m_hWnd, nullptr);
    if (auto found = attached().find(window); found != attached().end() && found->second == this) {
        attached().erase(found);
    }
    return window;
}

void CWnd::AttachWidgets(QWidget* client, QWidget* frame) {
    qv::ui::installKeyFilter();
    const HWND window = qv::ui::registerWindow(client, frame).handle;
    Attach(window);
    m_ownsWindow = true;
    qv::gdi::setWindowProcedure(window, [this](HWND, UINT message, WPARAM wParam, LPARAM lParam) {
        return WindowProc(message, wParam, lParam);
    });
}

QWidget* CWnd::widget() const {
    return qv::gdi::widgetOf(m_hWnd);
}

QWidget* CWnd::frameWidget() const {
    qv::ui::Window* window = qv::ui::findWindow(m_hWnd);
    return window ? window->frame.data() : nullptr;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PreTranslateMessage(MSG*) {
    return FALSE;
}

const qv::ui::MessageMap* CWnd::GetMessageMap() const {
    static const qv::ui::MessageMap map{nullptr, {}};
    return &map;
}

bool CWnd::dispatch(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    const WORD id = LOWORD(wParam);
    // Menus and accelerators (code 1) are both commands.
    const WORD code = HIWORD(wParam) == 1 && lParam == 0 ? 0 : HIWORD(wParam);
    for (const qv::ui::MessageMap* map = GetMessageMap(); map; map = map->base) {
        for (const qv::ui::MessageMapEntry& entry : map->entries) {
            if (entry.message != message) {
                continue;
            }
            if (message == WM_COMMAND && (entry.code != code || id < entry.firstId || id > entry.lastId)) {
                continue;
            }
            result = entry.handler(*this, wParam, lParam);
            return true;
        }
    }
    return false;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG previous = m_current;
    m_current = MSG{m_hWnd, message, wParam, lParam, 0, {}};
    LRESULT result = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) {
            result = DefWindowProc(message, wParam, lParam);
        }
    } else if (!dispatch(message, wParam, lParam, result)) {
        result = DefWindowProc(message, wParam, lParam);
    }
    m_current = previous;
    return result;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    return dispatch(WM_COMMAND, wParam, lParam, result) ? TRUE : FALSE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

BOOL CWnd::DestroyWindow() {
    const HWND window = m_hWnd;
    if (!IsWindow(window)) {
        return FALSE;
    }
    ::DestroyWindow(window); // WM_DESTROY still reaches the message map
    qv::gdi::setWindowProcedure(window, nullptr);
    Detach();
    m_ownsWindow = false;
    PostNcDestroy();
    return TRUE;
}

void CWnd::SetWindowText(const char* text) {
    ::SetWindowText(m_hWnd, text);
}
CString CWnd::GetWindowText() const {
    return GetWindowTextString(m_hWnd);
}
CWnd* CWnd::SetFocus() {
    return FromHandle(::SetFocus(m_hWnd));
}
CWnd* CWnd::GetFocus() {
    return FromHandle(::GetFocus());
}
CWnd* CWnd::GetParent() const {
    return FromHandle(::GetParent(m_hWnd));
}
DWORD CWnd::GetStyle() const {
    return DWORD(GetWindowLong(m_hWnd, GWL_STYLE));
}
int CWnd::GetDlgCtrlID() const {
    return ::GetDlgCtrlID(m_hWnd);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
    HWND after = insertAfter ? insertAfter->m_hWnd : HWND_TOP;
    if (insertAfter == &wndTopMost) {
        after = HWND_TOPMOST;
    } else if (insertAfter == &wndNoTopMost) {
        after = HWND_NOTOPMOST;
    } else if (insertAfter == &wndBottom) {
        after = HWND_BOTTOM;
    }
    return ::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}
void CWnd::GetWindowRect(RECT* rect) const {
    ::GetWindowRect(m_hWnd, rect);
}
void CWnd::GetClientRect(RECT* rect) const {
    ::GetClientRect(m_hWnd, rect);
}
void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
    ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}
void CWnd::ClientToScreen(POINT* point) const {
    ::ClientToScreen(m_hWnd, point);
}
void CWnd::ClientToScreen(RECT* rect) const {
    mapCorners(rect, [this](POINT* point) { ::ClientToScreen(m_hWnd, point); });
}
void CWnd::ScreenToClient(POINT* point) const {
    ::ScreenToClient(m_hWnd, point);
}
void CWnd::ScreenToClient(RECT* rect) const {
    mapCorners(rect, [this](POINT* point) { ::ScreenToClient(m_hWnd, point); });
}
CWnd* CWnd::SetCapture() {
    return FromHandle(::SetCapture(m_hWnd));
}
CWnd* CWnd::GetCapture() {
    return FromHandle(::GetCapture());
}
BOOL CWnd::FlashWindow(BOOL invert) {
    return ::FlashWindow(m_hWnd, invert);
}
void CWnd::Invalidate(BOOL erase) {
    ::InvalidateRect(m_hWnd, nullptr, erase);
}
void CWnd::InvalidateRect(const RECT* rect, BOOL erase) {
    ::InvalidateRect(m_hWnd, rect, erase);
}
void CWnd::UpdateWindow() {
    ::UpdateWindow(m_hWnd);
}
HDC CWnd::GetDC() {
    return ::GetDC(m_hWnd);
}
int CWnd::ReleaseDC(HDC dc) {
    return ::ReleaseDC(m_hWnd, dc);
}
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void* unused) {
    return ::SetTimer(m_hWnd, id, elapse, unused);
}
BOOL CWnd::KillTimer(UINT_PTR id) {
    return ::KillTimer(m_hWnd, id);
}

CWnd* CWnd::GetDlgItem(int id) const {
    return FromHandle(::GetDlgItem(m_hWnd, id));
}
void CWnd::SetDlgItemText(int id, const char* text) {
    ::SetWindowText(::GetDlgItem(m_hWnd, id), text);
}
CString CWnd::GetDlgItemText(int id) const {
    return GetWindowTextString(::GetDlgItem(m_hWnd, id));
}
int CWnd::GetDlgItemText(int id, CString& text) const {
    text = GetDlgItemText(id);
    return int(text.size());
}
void CWnd::CheckDlgButton(int id, UINT check) {
    if (auto* button = dynamic_cast<CButton*>(GetDlgItem(id))) {
        button->SetCheck(int(check));
    }
}
UINT CWnd::IsDlgButtonChecked(int id) const {
    auto* button = dynamic_cast<CButton*>(GetDlgItem(id));
    return button ? UINT(button->GetCheck()) : 0;
}
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
    for (int id = firstId; id <= lastId; ++id) {
        CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
    }
}
int CWnd::GetCheckedRadioButton(int firstId, int lastId) const {
    for (int id = firstId; id <= lastId; ++id) {
        if (IsDlgButtonChecked(id)) {
            return id;
        }
    }
    return 0;
}

CMenu* CWnd::GetMenu() const {
    HMENU menu = ::GetMenu(m_hWnd);
    return menu ? CMenu::FromHandle(menu) : nullptr;
}
BOOL CWnd::SetMenu(CMenu* menu) {
    const BOOL done = ::SetMenu(m_hWnd, menu ? menu->m_hMenu : nullptr);
    if (done && menu) {
        menu->Detach(); // the window owns it now
    }
    return done;
}
void CWnd::DrawMenuBar() {
    ::DrawMenuBar(m_hWnd);
}

int CWnd::MessageBox(const char* text, const char* caption, UINT type) {
    return ::MessageBox(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

void CWnd::BeginWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
void CWnd::EndWaitCursor() {
    QApplication::restoreOverrideCursor();
}

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) {
    m_hDC = BeginPaint(m_hWnd, &m_ps);
}
CPaintDC::~CPaintDC() {
    EndPaint(m_hWnd, &m_ps);
}

CWaitCursor::CWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}
CWaitCursor::~CWaitCursor() {
    Restore();
}
void CWaitCursor::Restore() {
    if (std::exchange(m_active, false)) {
        QApplication::restoreOverrideCursor();
    }
}
