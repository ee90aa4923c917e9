// CDialog: modeless and modal dialogs from templates, their keys and default button.
#include "ui/control_kind.h"
#include "ui/dialog_builder.h"
#include "ui/window.h"

#include <qvplatform/afx_app.h>
#include <qvplatform/afx_dialog.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QLayout>
#include <QPushButton>
#include <QTimer>

BEGIN_MESSAGE_MAP(CDialog, CWnd)
ON_COMMAND(IDOK, OnOK)
ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent) : m_pParentWnd(parent), m_templateId(templateId) {}

CDialog::~CDialog() = default;

bool CDialog::build(CWnd* parent) {
    const qv::ui::DialogTemplate* dialog = qv::ui::loadDialogTemplate(std::to_string(m_templateId));
    if (!dialog || m_hWnd) {
        return false;
    }
    m_pParentWnd = parent;
    const qv::ui::BuiltDialog built = qv::ui::buildDialogFrame(*dialog, parent ? parent->widget() : nullptr);
    m_baseX = built.baseX;
    m_baseY = built.baseY;
    AttachWidgets(built.client, built.frame);
    qv::ui::findWindow(m_hWnd)->style = dialog->style;
    qv::ui::buildControls(*dialog, built, m_hWnd);
    if (!dialog->menu.empty()) {
        ::SetMenu(m_hWnd, LoadMenu(nullptr, dialog->menu.c_str()));
    }
    // The window has its final size before OnInitDialog, which may centre it.
    built.frame->ensurePolished();
    built.frame->layout()->activate();
    m_ended = false;
    m_result = 0;
    // The template's default button stands for Enter.
    for (const auto& control : dialog->controls) {
        if (control.kind == qv::ui::ControlClass::Button && (control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) {
            SetDefID(UINT(control.id));
        }
    }
    if (SendMessage(WM_INITDIALOG, 0, 0)) {
        NextDlgCtrl();
    }
    return true;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_templateId = templateId;
    m_modal = false;
    if (!build(parent)) {
        return FALSE;
    }
    if (const qv::ui::DialogTemplate* dialog = qv::ui::loadDialogTemplate(std::to_string(templateId));
        dialog && (dialog->style & WS_VISIBLE) && !m_ended && IsWindow(m_hWnd)) {
        // A window that closed itself while it initialised (a macro that quits at its end) stays gone.
        frameWidget()->show();
    }
    return TRUE;
}

int CDialog::DoModal() {
    CWnd* owner = m_pParentWnd ? m_pParentWnd : AfxGetMainWnd();
    m_modal = true;
    if (!build(owner)) {
        m_modal = false;
        return -1;
    }
    const HWND window = m_hWnd;
    if (!m_ended) {
        QWidget* frame = frameWidget();
        frame->setWindowModality(Qt::ApplicationModal);
        frame->show();
        QEventLoop loop;
        m_loop = &loop;
        QTimer::singleShot(0, frame, [this, window] {
            if (IsWindow(window) && !m_ended) {
                qv::ui::answerer().modalDialogShown(*this);
            }
        });
        if (!m_ended) {
            loop.exec();
        }
        m_loop = nullptr;
    }
    if (IsWindow(window) && m_hWnd == window) {
        DestroyWindow();
    }
    m_modal = false;
    return m_result;
}

void CDialog::EndDialog(int result) {
    m_result = result;
    m_ended = true;
    if (QWidget* frame = frameWidget()) {
        frame->hide();
    }
    if (m_loop) {
        static_cast<QEventLoop*>(m_loop)->exit();
    }
}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
    } catch (const CDataExchange*) {
        // The failure has been shown; the control that failed gets the focus.
        if (CWnd* control = FromHandle(exchange.m_hWndLastControl)) {
            control->SetFocus();
            if (exchange.m_bEditLastControl) {
                static_cast<CEdit*>(control)->SetSel(0, -1);
            }
        }
        return FALSE;
    }
    return TRUE;
}

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        return OnInitDialog();
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        // Closing a dialog is Cancel unless its class handles WM_CLOSE itself.
        return SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

BOOL CDialog::PreTranslateMessage(MSG* message) {
    if (message->message != WM_KEYDOWN) {
        return FALSE;
    }
    if (message->wParam == VK_ESCAPE) {
        // Cancel would hide a modeless window that has no Cancel button, such as a main window, and
        // leave the program running unseen: there Escape does nothing.
        CWnd* cancel = GetDlgItem(IDCANCEL);
        if (m_modal || cancel) {
            SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), cancel ? LPARAM(cancel->m_hWnd) : 0);
        }
        return TRUE;
    }
    if (message->wParam != VK_RETURN) {
        return FALSE;
    }
    const qv::ui::Window* focus = qv::ui::findWindow(message->hwnd);
    const DWORD multiLine = ES_MULTILINE | ES_WANTRETURN;
    if (qv::ui::hasTrait(focus, qv::ui::kEditsText) && (focus->style & multiLine) == multiLine) {
        return FALSE; // a new line
    }
    if (qv::ui::hasTrait(focus, qv::ui::kPushButton) && widget()->isAncestorOf(focus->client)) {
        static_cast<QAbstractButton*>(focus->client.data())->click(); // Enter presses the focused button
        return TRUE;
    }
    const UINT id = GetDefID();
    CWnd* button = GetDlgItem(int(id));
    if (button && !button->IsWindowEnabled()) {
        MessageBeep(0);
        return TRUE;
    }
    SendMessage(WM_COMMAND, MAKEWPARAM(WORD(id), BN_CLICKED), button ? LPARAM(button->m_hWnd) : 0);
    return TRUE;
}

void CDialog::SetDefID(UINT id) {
    if (qv::ui::Window* window = qv::ui::findWindow(m_hWnd)) {
        window->defaultId = id;
        for (auto* button : window->client->findChildren<QPushButton*>()) {
            button->setDefault(button->objectName() == QString::number(id));
        }
    }
}

DWORD CDialog::GetDefID() const {
    const qv::ui::Window* window = qv::ui::findWindow(m_hWnd);
    return window ? window->defaultId : DWORD(IDOK);
}

void CDialog::GotoDlgCtrl(CWnd* control) {
    if (control) {
        control->SetFocus();
    }
}

void CDialog::NextDlgCtrl() const {
    if (QWidget* client = widget()) {
        for (QWidget* child : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->focusPolicy() == Qt::StrongFocus && child->isEnabled() && !child->isHidden()) {
                child->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }
}

void CDialog::PrevDlgCtrl() const {
    if (QWidget* client = widget(); client && client->focusWidget()) {
        client->focusWidget()->previousInFocusChain()->setFocus(Qt::BacktabFocusReason);
    }
}

void CDialog::MapDialogRect(RECT* rect) const {
    if (rect) {
        *rect = RECT{qv::ui::dialogX(rect->left, m_baseX), qv::ui::dialogY(rect->top, m_baseY),
                     qv::ui::dialogX(rect->right, m_baseX), qv::ui::dialogY(rect->bottom, m_baseY)};
    }
}
