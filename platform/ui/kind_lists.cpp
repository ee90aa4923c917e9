// List boxes, combo boxes and scroll bars.
#include "ui/control_kind.h"
#include "ui/list_box_view.h"
#include "ui/window.h"

#include <qvplatform/afx_controls.h>

#include <QApplication>
#include <QComboBox>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace qv::ui {
namespace {

// Lines of a list box with LBS_USETABSTOPS: a TAB goes to the list's tab stops.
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
        const QRect area = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view);
        painter->save();
        painter->setPen(
            item.palette.color(item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(item.font);
        painter->drawText(QRectF(area), text, layoutOf(findWindowOf(view)));
        painter->restore();
    }

private:
    static QTextOption layoutOf(const Window* list) {
        QTextOption layout;
        layout.setWrapMode(QTextOption::NoWrap);
        const std::vector<int> none;
        const std::vector<int>& stops = list ? list->control.tabStops : none;
        if (stops.empty()) {
            layout.setTabStopDistance(list ? (32 * list->control.baseX + 2) / 4 : 64); // every 32 dialog units
        } else if (stops.size() == 1) {
            layout.setTabStopDistance(stops[0]);
        } else {
            QList<QTextOption::Tab> tabs;
            for (int stop : stops) {
                tabs << QTextOption::Tab(stop, QTextOption::LeftTab);
            }
            layout.setTabs(tabs);
        }
        return layout;
    }
};

const ControlKind kListBoxKind{
    [](ControlClass kind, DWORD) { return kind == ControlClass::ListBox; },
    [](const ControlSite& site) -> QWidget* {
        const DWORD style = site.control.style;
        auto* list = new ListBoxView(site.client);
        if (style & LBS_USETABSTOPS) {
            list->setItemDelegate(new TabStopDelegate(list));
        }
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setFrameShape(style & WS_BORDER ? QFrame::StyledPanel : QFrame::NoFrame);
        list->setVerticalScrollBarPolicy(style & WS_VSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
        QObject::connect(list->selectionModel(), &QItemSelectionModel::currentRowChanged, list,
                         [dialog = site.dialog, list, id = site.control.id] {
                             if (const Window* window = findWindowOf(list); window && !window->control.programChanges) {
                                 notify(dialog, list, id, LBN_SELCHANGE);
                             }
                         });
        QObject::connect(list, &QAbstractItemView::doubleClicked, list,
                         [dialog = site.dialog, list, id = site.control.id] { notify(dialog, list, id, LBN_DBLCLK); });
        return list;
    },
    [](const Window&) { return QString(); },
    [](Window&, const QString&) {},
    [] { return std::unique_ptr<CWnd>(std::make_unique<CListBox>()); },
    kTakesFocus};

// The template's height of a combo box is that of its dropped-down list; the control is one line.
const ControlKind kComboBoxKind{
    [](ControlClass kind, DWORD) { return kind == ControlClass::ComboBox; },
    [](const ControlSite& site) -> QWidget* {
        auto* combo = new QComboBox(site.client);
        combo->setEditable((site.control.style & 0x3) != CBS_DROPDOWNLIST);
        combo->setInsertPolicy(QComboBox::NoInsert);
        QObject::connect(combo, &QComboBox::activated, combo, [dialog = site.dialog, combo, id = site.control.id] {
            notify(dialog, combo, id, CBN_SELCHANGE);
        });
        if (combo->isEditable()) {
            QObject::connect(
                combo, &QComboBox::editTextChanged, combo,
                [dialog = site.dialog, combo, id = site.control.id] { notify(dialog, combo, id, CBN_EDITCHANGE); });
        }
        return combo;
    },
    [](const Window& control) { return static_cast<const QComboBox*>(control.client.data())->currentText(); },
    [](Window& control, const QString& text) {
        if (auto* combo = static_cast<QComboBox*>(control.client.data()); combo->isEditable()) {
            combo->setEditText(text);
        }
    },
    [] { return std::unique_ptr<CWnd>(std::make_unique<CComboBox>()); },
    kTakesFocus | kOwnHeight};

const ControlKind kScrollBarKind{
    [](ControlClass kind, DWORD) { return kind == ControlClass::ScrollBar; },
    [](const ControlSite& site) -> QWidget* { return new QScrollBar(Qt::Horizontal, site.client); },
    [](const Window&) { return QString(); },
    [](Window&, const QString&) {},
    [] { return std::make_unique<CWnd>(); },
    kTakesFocus};

const bool registered = registerKind(kListBoxKind) && registerKind(kComboBoxKind) && registerKind(kScrollBarKind);

} // namespace
} // namespace qv::ui
