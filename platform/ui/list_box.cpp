// CListBox: the selection, scrolling and tab stops of a list box.
#include "ui/dialog_builder.h"
#include "ui/window.h"

#include <qvplatform/afx_controls.h>

#include <QListWidget>
#include <QSignalBlocker>

namespace {

QListWidget* listOf(const CWnd* window) {
    return qobject_cast<QListWidget*>(qv::gdi::widgetOf(window->m_hWnd));
}

} // namespace

int CListBox::GetCurSel() const {
    QListWidget* list = listOf(this);
    if (!list || list->currentRow() < 0 || !list->currentItem()->isSelected()) {
        return LB_ERR;
    }
    return list->currentRow();
}

int CListBox::SetCurSel(int index) {
    QListWidget* list = listOf(this);
    if (!list) {
        return LB_ERR;
    }
    const QSignalBlocker quiet(list);
    if (index < 0 || index >= list->count()) {
        list->setCurrentRow(-1);
        list->clearSelection();
        return LB_ERR; // also when clearing the selection
    }
    list->setCurrentRow(index);
    return index;
}

int CListBox::SelectString(int start, const char* text) {
    const int index = FindString(start, text);
    return index == LB_ERR ? LB_ERR : SetCurSel(index);
}

int CListBox::GetTopIndex() const {
    QListWidget* list = listOf(this);
    if (!list) {
        return LB_ERR;
    }
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

int CListBox::SetTopIndex(int index) {
    QListWidget* list = listOf(this);
    if (!list || index < 0 || index >= list->count()) {
        return LB_ERR;
    }
    list->scrollToItem(list->item(index), QAbstractItemView::PositionAtTop);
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
