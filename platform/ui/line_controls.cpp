// The lines of list boxes and combo boxes.
#include "ui/window.h"

#include <qvplatform/afx_controls.h>

#include <QComboBox>
#include <QListWidget>
#include <QSignalBlocker>

namespace {

// The lines of either widget; programmatic changes do not notify, as with the classic controls.
class Lines {
public:
    explicit Lines(HWND control)
        : m_list(qobject_cast<QListWidget*>(qv::gdi::widgetOf(control))),
          m_combo(qobject_cast<QComboBox*>(qv::gdi::widgetOf(control))),
          m_sorted(qv::ui::styleOf(qv::gdi::widgetOf(control)) & (m_list ? LBS_SORT : CBS_SORT)) {}

    bool valid() const { return m_list || m_combo; }
    int count() const { return m_list ? int(m_list->count()) : m_combo ? m_combo->count() : 0; }
    QString at(int index) const { return m_list ? m_list->item(index)->text() : m_combo->itemText(index); }
    bool inRange(int index) const { return index >= 0 && index < count(); }

    int insert(int index, const QString& text) {
        const QSignalBlocker quietList(m_list);
        const QSignalBlocker quietCombo(m_combo);
        if (m_list) {
            m_list->insertItem(index, text);
            return index;
        }
        m_combo->insertItem(index, text);
        if (!m_combo->isEditable() && m_combo->count() == 1) {
            m_combo->setCurrentIndex(-1); // a drop-down list starts without a selection
        }
        return index;
    }
    void remove(int index) {
        const QSignalBlocker quietList(m_list);
        const QSignalBlocker quietCombo(m_combo);
        m_list ? delete m_list->takeItem(index) : m_combo->removeItem(index);
    }
    void clear() {
        const QSignalBlocker quietList(m_list);
        const QSignalBlocker quietCombo(m_combo);
        m_list ? m_list->clear() : m_combo->clear();
    }
    // Where a new line goes: in order (case ignored) in a sorted list, else at the end.
    int placeFor(const QString& text) const {
        int index = 0;
        while (m_sorted && index < count() && QString::compare(at(index), text, Qt::CaseInsensitive) <= 0) {
            ++index;
        }
        return m_sorted ? index : count();
    }
    int find(int start, const QString& wanted, bool exact) const {
        const int total = count();
        for (int step = 1; step <= total; ++step) {
            const int index = (start + step + total) % total;
            if (exact ? QString::compare(at(index), wanted, Qt::CaseInsensitive) == 0
                      : at(index).startsWith(wanted, Qt::CaseInsensitive)) {
                return index;
            }
        }
        return LB_ERR;
    }

private:
    QListWidget* m_list;
    QComboBox* m_combo;
    bool m_sorted;
};

QString textOf(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

} // namespace

namespace qv::ui {

int LineControl::AddString(const char* text) {
    Lines lines(m_hWnd);
    return lines.valid() ? lines.insert(lines.placeFor(textOf(text)), textOf(text)) : LB_ERR;
}

int LineControl::InsertString(int index, const char* text) {
    Lines lines(m_hWnd);
    if (!lines.valid() || index > lines.count()) {
        return LB_ERR;
    }
    return lines.insert(index < 0 ? lines.count() : index, textOf(text));
}

int LineControl::DeleteString(int index) {
    Lines lines(m_hWnd);
    if (!lines.inRange(index)) {
        return LB_ERR;
    }
    lines.remove(index);
    return lines.count();
}

void LineControl::ResetContent() {
    if (Lines lines(m_hWnd); lines.valid()) {
        lines.clear();
    }
}

int LineControl::GetCount() const {
    const Lines lines(m_hWnd);
    return lines.valid() ? lines.count() : LB_ERR;
}

int LineControl::FindString(int start, const char* text) const {
    return Lines(m_hWnd).find(start, textOf(text), false);
}

int LineControl::FindStringExact(int start, const char* text) const {
    return Lines(m_hWnd).find(start, textOf(text), true);
}

int LineControl::lineText(int index, std::string& text) const {
    const Lines lines(m_hWnd);
    if (!lines.inRange(index)) {
        return LB_ERR;
    }
    text = lines.at(index).toStdString();
    return int(text.size());
}

int LineControl::lineLength(int index) const {
    std::string text;
    return lineText(index, text);
}

} // namespace qv::ui
