#include "ui/dialog_builder.h"

#include "ui/control_text.h"
#include "ui/font.h"
#include "ui/list_box.h"
#include "ui/resource_files.h"
#include "ui/static_icon.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace qv::ui {
namespace {

constexpr char kStyle[] = "qvStyle";
constexpr char kSorted[] = "qvSorted";
constexpr char kTabStops[] = "qvTabStops";
constexpr char kBaseX[] = "qvBaseX";

QColor g_background;
QColor g_text;

// Check boxes and radio buttons without BS_AUTO...: a click only notifies, the program sets the state.
class ManualCheckBox final : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    void nextCheckState() override {}
};
class ManualRadioButton final : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    void nextCheckState() override {}
};

// Lines of a list box with LBS_USETABSTOPS: a TAB goes to the list's tab stops (pixels in the
// property "qvTabStops": one value is an interval, more are positions).
class TabStopDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem item = option;
        initStyleOption(&item, index);
        const QString text = item.text;
        item.text.clear();
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &item, painter, view);
        QTextOption layout;
        layout.setWrapMode(QTextOption::NoWrap);
        const QList<QVariant> stops = view ? view->property(kTabStops).toList() : QList<QVariant>();
        if (stops.size() == 1) {
            layout.setTabStopDistance(stops[0].toReal());
        } else {
            QList<QTextOption::Tab> tabs;
            for (const QVariant& stop : stops) {
                tabs << QTextOption::Tab(stop.toReal(), QTextOption::LeftTab);
            }
            layout.setTabs(tabs);
        }
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        painter->save();
        painter->setPen(
            item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(item.font);
        painter->drawText(QRectF(area), text, layout);
        painter->restore();
    }
};

void notify(HWND dialog, QWidget* control, int id, WORD code) {
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(WORD(id), code), LPARAM(qv::gdi::handleOf(control)));
}

QWidget* makeButton(const ControlTemplate& control, QWidget* client, HWND dialog, QButtonGroup*& group) {
    const DWORD type = control.style & BS_TYPEMASK;
    const QString text = QString::fromStdString(control.text);
    QAbstractButton* button = nullptr;
    switch (type) {
    case BS_GROUPBOX: {
        auto* box = new QGroupBox(text, client);
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        return box;
    }
    case BS_CHECKBOX:
    case BS_3STATE:
        button = new ManualCheckBox(text, client);
        static_cast<QCheckBox*>(button)->setTristate(type == BS_3STATE);
        break;
    case BS_AUTOCHECKBOX:
    case BS_AUTO3STATE:
        button = new QCheckBox(text, client);
        static_cast<QCheckBox*>(button)->setTristate(type == BS_AUTO3STATE);
        break;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
        button = type == BS_RADIOBUTTON ? new ManualRadioButton(text, client) : new QRadioButton(text, client);
        button->setAutoExclusive(false);
        if (type == BS_AUTORADIOBUTTON) {
            if (!group) {
                group = new QButtonGroup(client);
            }
            group->addButton(button);
        }
        break;
    default: {
        auto* push = new QPushButton(text, client);
        push->setAutoDefault(false);
        push->setDefault(type == BS_DEFPUSHBUTTON);
        button = push;
        break;
    }
    }
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [dialog, button, id = control.id] { notify(dialog, button, id, BN_CLICKED); });
    return button;
}

QWidget* makeEdit(const ControlTemplate& control, QWidget* client, HWND dialog) {
    const DWORD style = control.style;
    if (style & ES_MULTILINE) {
        auto* edit = new QPlainTextEdit(client);
        edit->setTabChangesFocus(true);
        edit->setReadOnly(style & ES_READONLY);
        edit->setLineWrapMode(style & ES_AUTOHSCROLL ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
        edit->setVerticalScrollBarPolicy(style & WS_VSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        edit->setHorizontalScrollBarPolicy(style & WS_HSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        edit->setFrameShape(style & WS_BORDER ? QFrame::StyledPanel : QFrame::NoFrame);
        QObject::connect(edit, &QPlainTextEdit::textChanged, edit,
                         [dialog, edit, id = control.id] { notify(dialog, edit, id, EN_CHANGE); });
        return edit;
    }
    auto* edit = new QLineEdit(client);
    edit->setReadOnly(style & ES_READONLY);
    edit->setFrame(style & WS_BORDER);
    edit->setEchoMode(style & ES_PASSWORD ? QLineEdit::Password : QLineEdit::Normal);
    edit->setAlignment(style & ES_RIGHT ? Qt::AlignRight : style & ES_CENTER ? Qt::AlignHCenter : Qt::AlignLeft);
    if (style & ES_NUMBER) {
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    }
    QObject::connect(edit, &QLineEdit::textChanged, edit,
                     [dialog, edit, id = control.id] { notify(dialog, edit, id, EN_CHANGE); });
    return edit;
}

QWidget* makeStatic(const ControlTemplate& control, QWidget* client) {
    const DWORD type = control.style & SS_TYPEMASK;
    if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
        auto* frame = new QFrame(client);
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
    }
    auto* label = new QLabel(client);
    label->setTextFormat(Qt::PlainText);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (type == SS_ICON) {
        showIcon(registerWindow(label, label), iconHandle(control.text));
        return label;
    }
    label->setProperty("qvNoPrefix", bool(control.style & SS_NOPREFIX));
    label->setWordWrap(type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE);
    label->setAlignment((type == SS_CENTER  ? Qt::AlignHCenter
                         : type == SS_RIGHT ? Qt::AlignRight
                                            : Qt::AlignLeft) |
                        Qt::AlignTop);
    setControlText(label, QString::fromStdString(control.text));
    return label;
}

QWidget* makeList(const ControlTemplate& control, QWidget* client, HWND dialog, int baseX) {
    auto* list = new ListBoxView(client);
    list->setProperty(kBaseX, baseX);
    if (control.style & LBS_USETABSTOPS) {
        list->setItemDelegate(new TabStopDelegate(list));
        setListTabStops(list, 0, nullptr);
    }
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setProperty(kSorted, bool(control.style & LBS_SORT));
    list->setFrameShape(control.style & WS_BORDER ? QFrame::StyledPanel : QFrame::NoFrame);
    list->setVerticalScrollBarPolicy(control.style & WS_VSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    QObject::connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, list,
                     [dialog, list, id = control.id] {
                         if (!list->silent()) {
                             notify(dialog, list, id, LBN_SELCHANGE);
                         }
                     });
    QObject::connect(list, &QAbstractItemView::doubleClicked, list,
                     [dialog, list, id = control.id] { notify(dialog, list, id, LBN_DBLCLK); });
    return list;
}

QWidget* makeCombo(const ControlTemplate& control, QWidget* client, HWND dialog) {
    auto* combo = new QComboBox(client);
    combo->setEditable((control.style & 0x3) != CBS_DROPDOWNLIST);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setProperty(kSorted, bool(control.style & CBS_SORT));
    QObject::connect(combo, &QComboBox::activated, combo,
                     [dialog, combo, id = control.id] { notify(dialog, combo, id, CBN_SELCHANGE); });
    if (combo->isEditable()) {
        QObject::connect(combo, &QComboBox::editTextChanged, combo,
                         [dialog, combo, id = control.id] { notify(dialog, combo, id, CBN_EDITCHANGE); });
    }
    return combo;
}

} // namespace

void setDialogColours(QColor background, QColor text) {
    g_background = background;
    g_text = text;
}

DWORD controlStyle(const QWidget* control) {
    return control ? control->property(kStyle).toUInt() : 0;
}

void setListTabStops(QWidget* list, int count, const int* stops) {
    const int baseX = list->property(kBaseX).toInt();
    QList<QVariant> pixels;
    if (count <= 0 || !stops) {
        pixels << dialogX(32, baseX); // every 32 dialog units
    }
    for (int i = 0; i < count && stops; ++i) {
        pixels << dialogX(stops[i], baseX);
    }
    list->setProperty(kTabStops, pixels);
    list->update();
}

bool isSorted(const QWidget* control) {
    return control && control->property(kSorted).toBool();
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
    client->setProperty(kStyle, uint(dialog.style));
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
    QLabel* waitingLabel = nullptr; // a label's mnemonic focuses the control after it
    QWidget* previousStop = nullptr;
    std::vector<QWidget*> boxes;
    for (const ControlTemplate& control : dialog.controls) {
        if (control.style & WS_GROUP) {
            radioGroup = nullptr; // any control with WS_GROUP begins a new group
        }
        QWidget* widget = nullptr;
        switch (control.kind) {
        case ControlClass::Button:
            widget = makeButton(control, built.client, window, radioGroup);
            break;
        case ControlClass::Edit:
            widget = makeEdit(control, built.client, window);
            break;
        case ControlClass::Static:
            widget = makeStatic(control, built.client);
            break;
        case ControlClass::ListBox:
            widget = makeList(control, built.client, window, built.baseX);
            break;
        case ControlClass::ComboBox:
            widget = makeCombo(control, built.client, window);
            break;
        case ControlClass::ScrollBar:
            widget = new QScrollBar(Qt::Horizontal, built.client);
            break;
        }
        widget->setObjectName(QString::number(control.id));
        widget->setProperty(kStyle, uint(control.style));
        int height = dialogY(control.height, built.baseY);
        if (control.kind == ControlClass::ComboBox) {
            // The template's height is that of the dropped-down list.
            height = std::min(height, widget->sizeHint().height());
        }
        widget->setGeometry(dialogX(control.x, built.baseX), dialogY(control.y, built.baseY),
                            dialogX(control.width, built.baseX), height);
        widget->setEnabled(!(control.style & WS_DISABLED));
        widget->setVisible(control.style & WS_VISIBLE);
        const bool takesFocus =
            widget->focusPolicy() != Qt::NoFocus && !qobject_cast<QLabel*>(widget) && !qobject_cast<QGroupBox*>(widget);
        if (takesFocus) {
            widget->setFocusPolicy(control.style & WS_TABSTOP ? Qt::StrongFocus : Qt::ClickFocus);
            if (waitingLabel) {
                waitingLabel->setBuddy(widget);
                setControlText(waitingLabel, controlText(waitingLabel));
            }
            if ((control.style & WS_TABSTOP) && previousStop) {
                QWidget::setTabOrder(previousStop, widget);
            }
            previousStop = control.style & WS_TABSTOP ? widget : previousStop;
        }
        waitingLabel = qobject_cast<QLabel*>(widget);
        if (qobject_cast<QGroupBox*>(widget)) {
            boxes.push_back(widget);
        }
    }
    // Group boxes are frames behind the controls they surround.
    for (QWidget* box : boxes) {
        box->lower();
    }
}

} // namespace qv::ui
