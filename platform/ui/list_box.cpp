// CListBox: the selection, scrolling, tab stops and storage of a list box.
#include "ui/dialog_builder.h"
#include "ui/list_box_view.h"
#include "ui/window.h"

#include <qvplatform/afx_controls.h>

#include <algorithm>
#include <climits>

namespace {

qv::ui::ListBoxView* listOf(const CWnd* window) {
    return qobject_cast<qv::ui::ListBoxView*>(qv::gdi::widgetOf(window->m_hWnd));
}

} // namespace

int CListBox::GetCurSel() const {
    qv::ui::ListBoxView* list = listOf(this);
    if (!list) {
        return LB_ERR;
    }
    const QModelIndex current = list->selectionModel()->currentIndex();
    return current.isValid() && list->selectionModel()->isSelected(current) ? current.row() : LB_ERR;
}

int CListBox::SetCurSel(int index) {
    qv::ui::ListBoxView* list = listOf(this);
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

int CListBox::SelectString(int start, const char* text) {
    const int index = FindString(start, text);
    return index == LB_ERR ? LB_ERR : SetCurSel(index);
}

int CListBox::GetTopIndex() const {
    qv::ui::ListBoxView* list = listOf(this);
    if (!list) {
        return LB_ERR;
    }
    const QModelIndex top = list->indexAt(QPoint(1, 1));
    return top.isValid() ? top.row() : 0;
}

int CListBox::SetTopIndex(int index) {
    qv::ui::ListBoxView* list = listOf(this);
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
    qv::ui::ListBoxView* list = listOf(this);
    if (!list || items < 0 || !list->lines().reserve(std::size_t(items), bytes)) {
        return LB_ERRSPACE;
    }
    return int(std::min<std::size_t>(list->lines().capacity(), INT_MAX));
}
