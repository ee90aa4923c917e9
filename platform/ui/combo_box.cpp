// CComboBox: the selection of a combo box.
#include <qvplatform/afx_controls.h>

#include <QComboBox>
#include <QSignalBlocker>

int CComboBox::GetCurSel() const {
    auto* combo = qobject_cast<QComboBox*>(qv::gdi::widgetOf(m_hWnd));
    return combo && combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
    auto* combo = qobject_cast<QComboBox*>(qv::gdi::widgetOf(m_hWnd));
    if (!combo) {
        return CB_ERR;
    }
    const QSignalBlocker quiet(combo);
    const bool valid = index >= 0 && index < combo->count();
    combo->setCurrentIndex(valid ? index : -1);
    return valid ? index : CB_ERR;
}

int CComboBox::SelectString(int start, const char* text) {
    const int index = FindString(start, text);
    return index == CB_ERR ? CB_ERR : SetCurSel(index);
}
