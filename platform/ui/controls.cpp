// Buttons and edits on their Qt widgets.
#include "ui/check_state.h"

#include <qvplatform/afx_controls.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

namespace {

template <class Widget> Widget* widgetAs(const CWnd* window) {
    return qobject_cast<Widget*>(qv::gdi::widgetOf(window->m_hWnd));
}

QString textOf(const char* text) {
    return QString::fromUtf8(text ? text : "");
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
