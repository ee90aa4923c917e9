// The control classes on their Qt widgets.
#include "ui/check_state.h"
#include "ui/dialog_builder.h"
#include "ui/list_box.h"
#include "ui/window.h"

#include <qvplatform/afx_controls.h>

#include <algorithm>
#include <climits>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>

namespace {

template <class Widget> Widget* widgetAs(const CWnd* window) {
    return qobject_cast<Widget*>(qv::gdi::widgetOf(window->m_hWnd));
}

QString textOf(const char* text) {
    return QString::fromUtf8(text ? text : "");
}

// Where a sorted list puts a new line (case ignored), else the end.
template <class Count, class At> int insertionPoint(bool sorted, const QString& text, Count count, At at) {
    if (!sorted) {
        return count();
    }
    int index = 0;
    while (index < count() && QString::compare(at(index), text, Qt::CaseInsensitive) <= 0) {
        ++index;
    }
    return index;
}

template <class Count, class At> int findPrefix(int start, const char* text, bool exact, Count count, At at) {
    const int total = count();
    const QString wanted = textOf(text);
    for (int step = 1; step <= total; ++step) {
        const int index = (start + step + total) % total;
        const QString line = at(index);
        if (exact ? QString::compare(line, wanted, Qt::CaseInsensitive) == 0
                  : line.startsWith(wanted, Qt::CaseInsensitive)) {
            return index;
        }
    }
    return -1;
}

} // namespace

int CButton::GetCheck() const {
    return qv::ui::checkStateOf(qv::gdi::widgetOf(m_hWnd));
}

void CButton::SetCheck(int check) {
    qv::ui::setCheckState(qv::gdi::widgetOf(m_hWnd), check);
}

void CEdit::SetSel(int start, int end, BOOL) {
    if (auto* line = widgetAs<QLineEdit>(this)) {
        if (start < 0) {
            line->deselect();
            return;
        }
        const int last = end < 0 ? int(line->text().size()) : end;
        line->setSelection(start, last - start);
    } else if (auto* edit = widgetAs<QPlainTextEdit>(this)) {
        QTextCursor cursor = edit->textCursor();
        if (start < 0) {
            cursor.clearSelection();
        } else {
            cursor.setPosition(start);
            cursor.movePosition(end < 0 ? QTextCursor::End : QTextCursor::NoMove, QTextCursor::KeepAnchor);
            if (end >= 0) {
                cursor.setPosition(end, QTextCursor::KeepAnchor);
            }
        }
        edit->setTextCursor(cursor);
    }
}

void CEdit::GetSel(int& start, int& end) const {
    start = end = 0;
    if (auto* line = widgetAs<QLineEdit>(this)) {
        start = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        end = line->hasSelectedText() ? line->selectionEnd() : start;
    } else if (auto* edit = widgetAs<QPlainTextEdit>(this)) {
        start = edit->textCursor().selectionStart();
        end = edit->textCursor().selectionEnd();
    }
}

void CEdit::ReplaceSel(const char* text) {
    if (auto* line = widgetAs<QLineEdit>(this)) {
        line->insert(textOf(text));
    } else if (auto* edit = widgetAs<QPlainTextEdit>(this)) {
        edit->insertPlainText(textOf(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}

void CEdit::LimitText(int count) {
    if (auto* line = widgetAs<QLineEdit>(this)) {
        line->setMaxLength(count > 0 ? count : 32767);
    }
}

BOOL CEdit::SetReadOnly(BOOL readOnly) {
    if (auto* line = widgetAs<QLineEdit>(this)) {
        line->setReadOnly(readOnly);
        return TRUE;
    }
    if (auto* edit = widgetAs<QPlainTextEdit>(this)) {
        edit->setReadOnly(readOnly);
        return TRUE;
    }
    return FALSE;
}

int CEdit::GetLineCount() const {
    auto* edit = widgetAs<QPlainTextEdit>(this);
    return edit ? edit->blockCount() : 1;
}

namespace {

qv::ui::ListBoxView* listOf(const CWnd* window) {
    return widgetAs<qv::ui::ListBoxView>(window);
}

QString lineText(qv::ui::ListBoxView* list, int row) {
    const std::string_view line = list->lines().line(row);
    return QString::fromUtf8(line.data(), qsizetype(line.size()));
}

} // namespace

// Programmatic changes do not notify, as with the classic controls.
int CListBox::AddString(const char* text) {
    auto* list = listOf(this);
    if (!list) {
        return LB_ERR;
    }
    const int index = insertionPoint(
        qv::ui::styleOf(list) & LBS_SORT, textOf(text), [list] { return list->lines().count(); },
        [list](int i) { return lineText(list, i); });
    return qv::ui::silently(list, [&] { return list->lines().insert(index, text ? text : ""); }) ? index : LB_ERRSPACE;
}

int CListBox::InsertString(int index, const char* text) {
    auto* list = listOf(this);
    if (!list || index > list->lines().count()) {
        return LB_ERR;
    }
    const int at = index < 0 ? list->lines().count() : index;
    return qv::ui::silently(list, [&] { return list->lines().insert(at, text ? text : ""); }) ? at : LB_ERRSPACE;
}

int CListBox::DeleteString(int index) {
    auto* list = listOf(this);
    if (!list || index < 0 || index >= list->lines().count()) {
        return LB_ERR;
    }
    qv::ui::silently(list, [&] { list->lines().remove(index); });
    return list->lines().count();
}

void CListBox::ResetContent() {
    if (auto* list = listOf(this)) {
        qv::ui::silently(list, [&] { list->lines().clear(); });
    }
}

int CListBox::GetCount() const {
    auto* list = listOf(this);
    return list ? list->lines().count() : LB_ERR;
}

int CListBox::GetCurSel() const {
    auto* list = listOf(this);
    if (!list) {
        return LB_ERR;
    }
    const QModelIndex current = list->selectionModel()->currentIndex();
    return current.isValid() && list->selectionModel()->isSelected(current) ? current.row() : LB_ERR;
}

int CListBox::SetCurSel(int index) {
    auto* list = listOf(this);
    if (!list) {
        return LB_ERR;
    }
    return qv::ui::silently(list, [&] {
        QItemSelectionModel* selection = list->selectionModel();
        if (index < 0 || index >= list->lines().count()) {
            selection->clear();
            return LB_ERR; // also when clearing the selection
        }
        selection->setCurrentIndex(list->lines().index(index), QItemSelectionModel::ClearAndSelect);
        return index;
    });
}

int CListBox::GetText(int index, std::string& text) const {
    auto* list = listOf(this);
    if (!list || index < 0 || index >= list->lines().count()) {
        return LB_ERR;
    }
    text = list->lines().line(index);
    return int(text.size());
}

int CListBox::GetTextLen(int index) const {
    auto* list = listOf(this);
    if (!list || index < 0 || index >= list->lines().count()) {
        return LB_ERR;
    }
    return int(list->lines().line(index).size());
}

int CListBox::FindString(int start, const char* text) const {
    auto* list = listOf(this);
    return list ? findPrefix(
                      start, text, false, [list] { return list->lines().count(); },
                      [list](int i) { return lineText(list, i); })
                : LB_ERR;
}

int CListBox::FindStringExact(int start, const char* text) const {
    auto* list = listOf(this);
    return list ? findPrefix(
                      start, text, true, [list] { return list->lines().count(); },
                      [list](int i) { return lineText(list, i); })
                : LB_ERR;
}

int CListBox::SelectString(int start, const char* text) {
    const int index = FindString(start, text);
    return index == LB_ERR ? LB_ERR : SetCurSel(index);
}

int CListBox::GetTopIndex() const {
    auto* list = listOf(this);
    if (!list) {
        return LB_ERR;
    }
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

int CListBox::SetTopIndex(int index) {
    auto* list = listOf(this);
    if (!list || index < 0 || index >= list->lines().count()) {
        return LB_ERR;
    }
    list->scrollTo(list->lines().index(index), QAbstractItemView::PositionAtTop);
    return 0;
}

BOOL CListBox::SetTabStops(int count, const int* stops) {
    qv::ui::Window* list = qv::ui::findWindow(m_hWnd);
    if (!list || !(list->style & LBS_USETABSTOPS)) {
        return FALSE;
    }
    list->control.tabStops.clear(); // none: the default, every 32 dialog units
    for (int i = 0; i < count && stops; ++i) {
        list->control.tabStops.push_back(qv::ui::dialogX(stops[i], list->control.baseX));
    }
    list->client->update();
    return TRUE;
}

int CListBox::InitStorage(int items, UINT bytes) {
    auto* list = listOf(this);
    if (!list || items < 0 || !list->lines().reserve(std::size_t(items), bytes)) {
        return LB_ERRSPACE;
    }
    return int(std::min<std::size_t>(list->lines().capacity(), INT_MAX));
}

int CComboBox::AddString(const char* text) {
    auto* combo = widgetAs<QComboBox>(this);
    if (!combo) {
        return CB_ERR;
    }
    const QString line = textOf(text);
    const int index = insertionPoint(
        qv::ui::styleOf(combo) & CBS_SORT, line, [combo] { return int(combo->count()); },
        [combo](int i) { return combo->itemText(i); });
    const QSignalBlocker quiet(combo);
    combo->insertItem(index, line);
    if (!combo->isEditable() && combo->count() == 1) {
        combo->setCurrentIndex(-1); // a drop-down list starts without a selection
    }
    return index;
}

int CComboBox::InsertString(int index, const char* text) {
    auto* combo = widgetAs<QComboBox>(this);
    if (!combo || index > combo->count()) {
        return CB_ERR;
    }
    const int at = index < 0 ? combo->count() : index;
    const QSignalBlocker quiet(combo);
    combo->insertItem(at, textOf(text));
    return at;
}

int CComboBox::DeleteString(int index) {
    auto* combo = widgetAs<QComboBox>(this);
    if (!combo || index < 0 || index >= combo->count()) {
        return CB_ERR;
    }
    const QSignalBlocker quiet(combo);
    combo->removeItem(index);
    return combo->count();
}

void CComboBox::ResetContent() {
    if (auto* combo = widgetAs<QComboBox>(this)) {
        const QSignalBlocker quiet(combo);
        combo->clear();
    }
}

int CComboBox::GetCount() const {
    auto* combo = widgetAs<QComboBox>(this);
    return combo ? combo->count() : CB_ERR;
}

int CComboBox::GetCurSel() const {
    auto* combo = widgetAs<QComboBox>(this);
    return combo && combo->currentIndex() >= 0 ? combo->currentIndex() : CB_ERR;
}

int CComboBox::SetCurSel(int index) {
    auto* combo = widgetAs<QComboBox>(this);
    if (!combo) {
        return CB_ERR;
    }
    const QSignalBlocker quiet(combo);
    const bool valid = index >= 0 && index < combo->count();
    combo->setCurrentIndex(valid ? index : -1);
    return valid ? index : CB_ERR;
}

int CComboBox::GetLBText(int index, std::string& text) const {
    auto* combo = widgetAs<QComboBox>(this);
    if (!combo || index < 0 || index >= combo->count()) {
        return CB_ERR;
    }
    text = combo->itemText(index).toStdString();
    return int(text.size());
}

int CComboBox::GetLBTextLen(int index) const {
    std::string text;
    return GetLBText(index, text);
}

int CComboBox::FindString(int start, const char* text) const {
    auto* combo = widgetAs<QComboBox>(this);
    return combo ? findPrefix(
                       start, text, false, [combo] { return int(combo->count()); },
                       [combo](int i) { return combo->itemText(i); })
                 : CB_ERR;
}

int CComboBox::FindStringExact(int start, const char* text) const {
    auto* combo = widgetAs<QComboBox>(this);
    return combo ? findPrefix(
                       start, text, true, [combo] { return int(combo->count()); },
                       [combo](int i) { return combo->itemText(i); })
                 : CB_ERR;
}

int CComboBox::SelectString(int start, const char* text) {
    const int index = FindString(start, text);
    return index == CB_ERR ? CB_ERR : SetCurSel(index);
}
