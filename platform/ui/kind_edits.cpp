// Edit controls: one line, or several (ES_MULTILINE) with lines ending in CR LF.
#include "ui/control_kind.h"
#include "ui/window.h"

#include <qvplatform/afx_controls.h>

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

namespace qv::ui {
namespace {

std::unique_ptr<CWnd> editWrapper() {
    return std::make_unique<CEdit>();
}

const ControlKind kSingleLineEditKind{
    [](ControlClass kind, DWORD style) { return kind == ControlClass::Edit && !(style & ES_MULTILINE); },
    [](const ControlSite& site) -> QWidget* {
        const DWORD style = site.control.style;
        auto* edit = new QLineEdit(site.client);
        edit->setReadOnly(style & ES_READONLY);
        edit->setFrame(style & WS_BORDER);
        edit->setEchoMode(style & ES_PASSWORD ? QLineEdit::Password : QLineEdit::Normal);
        edit->setAlignment(style & ES_RIGHT ? Qt::AlignRight : style & ES_CENTER ? Qt::AlignHCenter : Qt::AlignLeft);
        if (style & ES_NUMBER) {
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        }
        QObject::connect(edit, &QLineEdit::textChanged, edit,
                         [dialog = site.dialog, edit, id = site.control.id] { notify(dialog, edit, id, EN_CHANGE); });
        return edit;
    },
    [](const Window& control) { return static_cast<const QLineEdit*>(control.client.data())->text(); },
    [](Window& control, const QString& text) { static_cast<QLineEdit*>(control.client.data())->setText(text); },
    editWrapper,
    kTakesFocus | kEditsText};

const ControlKind kMultiLineEditKind{
    [](ControlClass kind, DWORD style) { return kind == ControlClass::Edit && (style & ES_MULTILINE); },
    [](const ControlSite& site) -> QWidget* {
        const DWORD style = site.control.style;
        auto* edit = new QPlainTextEdit(site.client);
        edit->setTabChangesFocus(true);
        edit->setReadOnly(style & ES_READONLY);
        edit->setLineWrapMode(style & ES_AUTOHSCROLL ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy(style & WS_VSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(style & WS_HSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        edit->setFrameShape(style & WS_BORDER ? QFrame::StyledPanel : QFrame::NoFrame);
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
                         [dialog = site.dialog, edit, id = site.control.id] { notify(dialog, edit, id, EN_CHANGE); });
        return edit;
    },
    [](const Window& control) {
        return static_cast<const QPlainTextEdit*>(control.client.data())
            ->toPlainText()
            .replace('\n', QStringLiteral("\r\n"));
    },
    [](Window& control, const QString& text) {
        QString plain = text;
        static_cast<QPlainTextEdit*>(control.client.data())
            ->setPlainText(plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    },
    editWrapper,
    kTakesFocus | kEditsText};

const bool registered = registerKind(kSingleLineEditKind) && registerKind(kMultiLineEditKind);

} // namespace
} // namespace qv::ui
