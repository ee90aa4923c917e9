// Static controls: texts, icons, and filled or framed rectangles.
#include "ui/control_kind.h"
#include "ui/control_text.h"
#include "ui/resource_files.h"
#include "ui/static_icon.h"
#include "ui/window.h"

#include <qvplatform/afx_controls.h>

#include <QLabel>

namespace qv::ui {
namespace {

DWORD typeOf(DWORD style) {
    return style & SS_TYPEMASK;
}
bool isRectangle(DWORD type) {
    return type >= SS_BLACKRECT && type <= SS_WHITEFRAME;
}

std::unique_ptr<CWnd> staticWrapper() {
    return std::make_unique<CStatic>();
}
QString keptText(const Window& control) {
    return control.control.text;
}

QLabel* makeLabel(QWidget* client) {
    auto* label = new QLabel(client);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// A carriage return breaks the line as a line feed does; a CR LF pair is one break.
QString withLineBreaks(QString text) {
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A label shows its text without the mnemonic marks unless a control after it takes its mnemonic
// (then Qt underlines the letter) or it says SS_NOPREFIX.
const ControlKind kTextKind{
    [](ControlClass kind, DWORD style) {
        return kind == ControlClass::Static && typeOf(style) != SS_ICON && !isRectangle(typeOf(style));
    },
    [](const ControlSite& site) -> QWidget* {
        const DWORD type = typeOf(site.control.style);
        QLabel* label = makeLabel(site.client);
        label->setWordWrap(type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE);
        label->setAlignment((type == SS_CENTER  ? Qt::AlignHCenter
                             : type == SS_RIGHT ? Qt::AlignRight
                                                : Qt::AlignLeft) |
                            Qt::AlignTop);
        return label;
    },
    keptText,
    [](Window& control, const QString& text) {
        auto* label = static_cast<QLabel*>(control.client.data());
        control.control.text = text;
        const QString shown = withLineBreaks(text);
        label->setText(label->buddy() || (control.style & SS_NOPREFIX) ? shown : withoutMnemonic(shown));
    },
    staticWrapper,
    0,
    iconMessage};

// An icon control's text names its icon (icons/<name>.*).
const ControlKind kIconKind{
    [](ControlClass kind, DWORD style) { return kind == ControlClass::Static && typeOf(style) == SS_ICON; },
    [](const ControlSite& site) -> QWidget* { return makeLabel(site.client); },
    keptText,
    [](Window& control, const QString& text) {
        control.control.text = text;
        showIcon(control, iconHandle(text.toStdString()));
    },
    staticWrapper,
    0,
    iconMessage};

const ControlKind kRectangleKind{
    [](ControlClass kind, DWORD style) { return kind == ControlClass::Static && isRectangle(typeOf(style)); },
    [](const ControlSite& site) -> QWidget* {
        const DWORD type = typeOf(site.control.style);
        auto* frame = new QFrame(site.client);
        frame->setFrameShape(type >= SS_BLACKFRAME ? QFrame::Box : QFrame::NoFrame);
        if (type < SS_BLACKFRAME) {
            frame->setAutoFillBackground(true);
            QPalette palette = frame->palette();
            const Qt::GlobalColor fill = type == SS_BLACKRECT ? Qt::black : type == SS_GRAYRECT ? Qt::gray : Qt::white;
            palette.setColor(QPalette::Window, fill);
            frame->setPalette(palette);
        }
        frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        return frame;
    },
    keptText,
    [](Window& control, const QString& text) { control.control.text = text; },
    staticWrapper,
    0};

const bool registered = registerKind(kTextKind) && registerKind(kIconKind) && registerKind(kRectangleKind);

} // namespace
} // namespace qv::ui
