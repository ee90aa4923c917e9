// The lines of list boxes and combo boxes.
#include "ui/list_box_view.h"
#include "ui/window.h"

#include <qvplatform/afx_controls.h>

#include <QComboBox>
#include <QSignalBlocker>

namespace {

QString textOf(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

// The lines of either widget; programmatic changes do not notify, as with the classic controls. A list
// box keeps the bytes of its lines as given; a combo box keeps them as text.
class Lines {
public:
    explicit Lines(HWND control)
        : m_list(qobject_cast<qv::ui::ListBoxView*>(qv::gdi::widgetOf(control))),
          m_combo(qobject_cast<QComboBox*>(qv::gdi::widgetOf(control))),
          m_sorted(qv::ui::styleOf(qv::gdi::widgetOf(control)) & (m_list ? LBS_SORT : CBS_SORT)) {}

    bool valid() const { return m_list || m_combo; }
    int count() const { return m_list ? m_list->lines().count() : m_combo ? m_combo->count() : 0; }
    QString at(int index) const {
        if (m_list) {
            const std::string_view line = m_list->lines().line(index);
            return QString::fromUtf8(line.data(), qsizetype(line.size()));
        }
        return m_combo->itemText(index);
    }
    std::string bytesAt(int index) const {
        return m_list ? std::string(m_list->lines().line(index)) : m_combo->itemText(index).toStdString();
    }
    bool inRange(int index) const { return index >= 0 && index < count(); }

    // The index of the new line, or LB_ERRSPACE when the list cannot grow.
    int insert(int index, const char* text) {
        if (m_list) {
            return qv::ui::silently(m_list, [&] { return m_list->lines().insert(index, text); }) ? index : LB_ERRSPACE;
        }
        const QSignalBlocker quiet(m_combo);
        m_combo->insertItem(index, textOf(text));
        if (!m_combo->isEditable() && m_combo->count() == 1) {
            m_combo->setCurrentIndex(-1); // a drop-down list starts without a selection
        }
        return index;
    }
    void remove(int index) {
        if (m_list) {
            qv::ui::silently(m_list, [&] { m_list->lines().remove(index); });
            return;
        }
        const QSignalBlocker quiet(m_combo);
        m_combo->removeItem(index);
    }
    void clear() {
        if (m_list) {
            qv::ui::silently(m_list, [&] { m_list->lines().clear(); });
            return;
        }
        const QSignalBlocker quiet(m_combo);
        m_combo->clear();
    }
    // Where a new line goes: in order (case ignored) in a sorted list, else at the end.
    int placeFor(const char* text) const {
        if (!m_sorted) {
            return count();
        }
        const QString line = textOf(text);
        int index = 0;
        while (index < count() && QString::compare(at(index), line, Qt::CaseInsensitive) <= 0) {
            ++index;
        }
        return index;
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
    qv::ui::ListBoxView* m_list;
    QComboBox* m_combo;
    bool m_sorted;
};

} // namespace

namespace qv::ui {

int LineControl::AddString(const char* text) {
    Lines lines(m_hWnd);
    return lines.valid() ? lines.insert(lines.placeFor(text), text ? text : "") : LB_ERR;
}

int LineControl::InsertString(int index, const char* text) {
    Lines lines(m_hWnd);
    if (!lines.valid() || index > lines.count()) {
        return LB_ERR;
    }
    return lines.insert(index < 0 ? lines.count() : index, text ? text : "");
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
    text = lines.bytesAt(index);
    return int(text.size());
}

int LineControl::lineLength(int index) const {
    std::string text;
    return lineText(index, text);
}

} // namespace qv::ui
