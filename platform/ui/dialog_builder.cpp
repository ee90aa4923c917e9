#include "ui/dialog_builder.h"

#include "ui/control_kind.h"
#include "ui/font.h"
#include "ui/window.h"

#include <QButtonGroup>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QVBoxLayout>

namespace qv::ui {
namespace {

QColor g_background;
QColor g_text;

} // namespace

void setDialogColours(QColor background, QColor text) {
    g_background = background;
    g_text = text;
}

BuiltDialog buildDialogFrame(const DialogTemplate& dialog, QWidget* owner) {
    BuiltDialog built;
    const int dpi = GetDeviceCaps(nullptr, LOGPIXELSY);
    const int points = dialog.fontPointSize > 0 ? dialog.fontPointSize : 8;
    const QFont font = qtFont(dialog.fontFace.c_str(), (points * dpi + 36) / 72);
    const QFontMetrics metrics(font);
    built.baseX =
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) /
        2;
    built.baseY = metrics.height();

    Qt::WindowFlags flags = (owner ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (dialog.style & WS_SYSMENU) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if (dialog.style & WS_MINIMIZEBOX) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (dialog.style & WS_MAXIMIZEBOX) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    auto* frame = new QDialog(owner ? owner->window() : nullptr, flags);
    frame->setFont(font);
    frame->setWindowTitle(QString::fromStdString(dialog.caption));
    if (g_background.isValid()) {
        QPalette palette = frame->palette();
        palette.setColor(QPalette::Window, g_background);
        palette.setColor(QPalette::Button, g_background);
        // Greyed controls keep their greyed text.
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
                palette.setColor(group, role, g_text);
            }
        }
        frame->setPalette(palette);
    }
    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* client = new QWidget(frame);
    client->setFixedSize(dialogX(dialog.width, built.baseX), dialogY(dialog.height, built.baseY));
    layout->addWidget(client);
    QPoint origin(dialogX(dialog.x, built.baseX), dialogY(dialog.y, built.baseY));
    if (owner && !(dialog.style & DS_ABSALIGN)) {
        origin += owner->mapToGlobal(QPoint(0, 0));
    }
    frame->move(origin);
    built.frame = frame;
    built.client = client;
    return built;
}

void buildControls(const DialogTemplate& dialog, const BuiltDialog& built, HWND window) {
    QButtonGroup* radioGroup = nullptr;
    Window* waitingLabel = nullptr; // a label's mnemonic focuses the control after it
    QWidget* previousStop = nullptr;
    std::vector<QWidget*> behind;
    for (const ControlTemplate& control : dialog.controls) {
        if (control.style & WS_GROUP) {
            radioGroup = nullptr; // any control with WS_GROUP begins a new group
        }
        const ControlKind* kind = kindFor(control.kind, control.style);
        if (!kind) {
            continue;
        }
        QWidget* widget = kind->build(ControlSite{control, built.client, window, radioGroup});
        widget->setObjectName(QString::number(control.id));
        Window& control_window = registerWindow(widget, widget);
        control_window.style = control.style;
        control_window.control.kind = kind;
        control_window.control.baseX = built.baseX;
        kind->setText(control_window, QString::fromStdString(control.text));
        int height = dialogY(control.height, built.baseY);
        if (kind->traits & kOwnHeight) {
            height = std::min(height, widget->sizeHint().height());
        }
        widget->setGeometry(dialogX(control.x, built.baseX), dialogY(control.y, built.baseY),
                            dialogX(control.width, built.baseX), height);
        widget->setEnabled(!(control.style & WS_DISABLED));
        widget->setVisible(control.style & WS_VISIBLE);
        if (kind->traits & kTakesFocus) {
            widget->setFocusPolicy(control.style & WS_TABSTOP ? Qt::StrongFocus : Qt::ClickFocus);
            if (waitingLabel) {
                static_cast<QLabel*>(waitingLabel->client.data())->setBuddy(widget);
                waitingLabel->control.kind->setText(*waitingLabel, waitingLabel->control.text);
            }
            if ((control.style & WS_TABSTOP) && previousStop) {
                QWidget::setTabOrder(previousStop, widget);
            }
            previousStop = control.style & WS_TABSTOP ? widget : previousStop;
        }
        waitingLabel = qobject_cast<QLabel*>(widget) ? &control_window : nullptr;
        if (kind->traits & kBehind) {
            behind.push_back(widget);
        }
    }
    for (QWidget* frame : behind) {
        frame->lower();
    }
}

} // namespace qv::ui
