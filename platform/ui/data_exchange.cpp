// Data exchange and validation between a dialog's controls and its members.
#include "ui/check_state.h"
#include "ui/control_kind.h"
#include "ui/window.h"

#include <qvplatform/afx_app.h>
#include <qvplatform/afx_dialog.h>

#include <QComboBox>

#include <cerrno>
#include <cstdlib>
#include <limits>

namespace {

constexpr char kIntegerMessage[] = "Please enter an integer.";
constexpr char kMaxCharsMessage[] = "Please enter no more than %1 characters.";

QWidget* controlOf(CDataExchange* exchange, int id) {
    return qv::gdi::widgetOf(exchange->PrepareCtrl(id));
}

// A decimal number with optional blanks around it; false when it is not one or does not fit.
template <class Integer> bool parseInteger(const std::string& text, Integer& value) {
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) {
        return false;
    }
    const std::string number = text.substr(begin, end - begin + 1);
    const bool negative = number[0] == '-';
    const std::size_t digits = (negative || number[0] == '+') ? 1 : 0;
    if (digits >= number.size() || number.find_first_not_of("0123456789", digits) != std::string::npos) {
        return false;
    }
    if (negative && !std::numeric_limits<Integer>::is_signed) {
        return false;
    }
    errno = 0;
    const long long parsed = std::strtoll(number.c_str(), nullptr, 10);
    if (errno == ERANGE || parsed < std::numeric_limits<Integer>::min() ||
        parsed > std::numeric_limits<Integer>::max()) {
        return false;
    }
    value = Integer(parsed);
    return true;
}

// The radio buttons of the group that begins at the first one (up to the next WS_GROUP).
std::vector<QWidget*> radioGroup(QWidget* first) {
    std::vector<QWidget*> group;
    if (!first || !first->parentWidget()) {
        return group;
    }
    bool inside = false;
    for (QObject* child : first->parentWidget()->children()) {
        const qv::ui::Window* control = qv::ui::findWindowOf(qobject_cast<QWidget*>(child));
        if (!control) {
            continue;
        }
        if (control->client == first) {
            inside = true;
        } else if (inside && (control->style & WS_GROUP)) {
            break;
        }
        if (inside && qv::ui::hasTrait(control, qv::ui::kRadio)) {
            group.push_back(control->client);
        }
    }
    return group;
}

// The selected line of a list box or combo box.
template <class Lines> void exchangeIndex(CDataExchange* exchange, int id, int& index) {
    auto* lines = dynamic_cast<Lines*>(CWnd::FromHandle(exchange->PrepareCtrl(id)));
    if (!lines) {
        return;
    }
    exchange->m_bSaveAndValidate ? void(index = lines->GetCurSel()) : void(lines->SetCurSel(index));
}

} // namespace

CDataExchange::CDataExchange(CWnd* dialog, BOOL saveAndValidate)
    : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

HWND CDataExchange::PrepareCtrl(int id) {
    m_hWndLastControl = GetDlgItem(m_pDlgWnd->m_hWnd, id);
    m_bEditLastControl = FALSE;
    return m_hWndLastControl;
}

HWND CDataExchange::PrepareEditCtrl(int id) {
    PrepareCtrl(id);
    m_bEditLastControl = qv::ui::hasTrait(qv::ui::findWindow(m_hWndLastControl), qv::ui::kEditsText);
    return m_hWndLastControl;
}

void CDataExchange::Fail() {
    throw static_cast<const CDataExchange*>(this);
}

void DDX_Text(CDataExchange* exchange, int id, std::string& value) {
    const HWND control = exchange->PrepareEditCtrl(id);
    if (exchange->m_bSaveAndValidate) {
        value = GetWindowTextString(control);
    } else {
        SetWindowText(control, value.c_str());
    }
}
template <class Integer>
requires qv::ui::OneOf<Integer, int16_t, uint16_t, int32_t, uint32_t>
void DDX_Text(CDataExchange* exchange, int id, Integer& value) {
    const HWND control = exchange->PrepareEditCtrl(id);
    if (!exchange->m_bSaveAndValidate) {
        SetWindowText(control, std::to_string(value).c_str());
        return;
    }
    if (!parseInteger(GetWindowTextString(control), value)) {
        AfxMessageBox(kIntegerMessage, MB_ICONEXCLAMATION);
        exchange->Fail();
    }
}
template void DDX_Text(CDataExchange*, int, int16_t&);
template void DDX_Text(CDataExchange*, int, uint16_t&);
template void DDX_Text(CDataExchange*, int, int32_t&);
template void DDX_Text(CDataExchange*, int, uint32_t&);

template <class Flag>
requires qv::ui::OneOf<Flag, int32_t, int16_t>
void DDX_Check(CDataExchange* exchange, int id, Flag& value) {
    QWidget* box = controlOf(exchange, id);
    if (!qv::ui::hasTrait(qv::ui::findWindowOf(box), qv::ui::kCheckable)) {
        return;
    }
    if (exchange->m_bSaveAndValidate) {
        value = Flag(qv::ui::checkStateOf(box));
    } else {
        qv::ui::setCheckState(box, int(value));
    }
}
template void DDX_Check(CDataExchange*, int, int32_t&);
template void DDX_Check(CDataExchange*, int, int16_t&);

template <class Index>
requires qv::ui::OneOf<Index, int32_t, int16_t>
void DDX_Radio(CDataExchange* exchange, int id, Index& value) {
    const std::vector<QWidget*> group = radioGroup(controlOf(exchange, id));
    if (exchange->m_bSaveAndValidate) {
        value = Index(-1);
        for (std::size_t i = 0; i < group.size(); ++i) {
            if (qv::ui::checkStateOf(group[i]) == BST_CHECKED) {
                value = Index(i);
            }
        }
        return;
    }
    for (std::size_t i = 0; i < group.size(); ++i) {
        qv::ui::setCheckState(group[i], Index(i) == value ? BST_CHECKED : BST_UNCHECKED);
    }
}
template void DDX_Radio(CDataExchange*, int, int32_t&);
template void DDX_Radio(CDataExchange*, int, int16_t&);

void DDX_LBIndex(CDataExchange* exchange, int id, int& index) {
    exchangeIndex<CListBox>(exchange, id, index);
}

void DDX_LBString(CDataExchange* exchange, int id, std::string& value) {
    auto* list = static_cast<CListBox*>(CWnd::FromHandle(exchange->PrepareCtrl(id)));
    if (!list) {
        return;
    }
    if (exchange->m_bSaveAndValidate) {
        value.clear();
        if (list->GetCurSel() != LB_ERR) {
            list->GetText(list->GetCurSel(), value);
        }
    } else if (list->SelectString(-1, value.c_str()) == LB_ERR) {
        list->SetCurSel(-1);
    }
}

void DDX_CBIndex(CDataExchange* exchange, int id, int& index) {
    exchangeIndex<CComboBox>(exchange, id, index);
}

void DDX_CBString(CDataExchange* exchange, int id, std::string& value) {
    const HWND control = exchange->PrepareCtrl(id);
    auto* combo = qobject_cast<QComboBox*>(qv::gdi::widgetOf(control));
    if (!combo) {
        return;
    }
    auto* wrapper = static_cast<CComboBox*>(CWnd::FromHandle(control));
    if (exchange->m_bSaveAndValidate) {
        value = combo->isEditable() || combo->currentIndex() >= 0 ? combo->currentText().toStdString() : "";
    } else if (value.empty() || wrapper->SelectString(-1, value.c_str()) == CB_ERR) {
        // An empty text names no item, though every item begins with it.
        combo->setCurrentIndex(-1);
        if (combo->isEditable()) {
            combo->setEditText(QString::fromStdString(value));
        }
    }
}

void DDX_Control(CDataExchange* exchange, int id, CWnd& control) {
    if (!IsWindow(control.m_hWnd)) {
        control.Detach(); // bound to a control of an earlier run of the dialog
        control.Attach(exchange->PrepareCtrl(id));
    }
}

void DDV_MaxChars(CDataExchange* exchange, const std::string& value, int count) {
    if (exchange->m_bSaveAndValidate && int(value.size()) > count) {
        const std::string text = QString::fromLatin1(kMaxCharsMessage).arg(count).toStdString();
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        exchange->Fail();
    }
}
