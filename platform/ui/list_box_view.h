#pragma once
// The list box control: a list view over a model that keeps every line's text in one buffer, so a list
// of a million lines opens, scrolls and changes without a widget or an item object per line.
#include "ui/window.h"

#include <QAbstractListModel>
#include <QListView>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::ui {

class ListBoxModel final : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    int count() const { return int(m_ends.size()); }
    std::string_view line(int row) const;
    // row 0..count(); the views are told of the change. False when the list cannot grow.
    bool insert(int row, std::string_view text);
    void remove(int row);
    void clear();
    // Room for more lines and characters; false when the memory is not there.
    bool reserve(std::size_t lines, std::size_t characters);
    std::size_t capacity() const { return m_ends.capacity(); }

private:
    std::size_t begin(int row) const { return row == 0 ? 0 : m_ends[std::size_t(row) - 1]; }

    std::string m_text;           // the lines one after the other, without separators
    std::vector<uint32_t> m_ends; // where each line ends in m_text
};

class ListBoxView final : public QListView {
    Q_OBJECT

public:
    explicit ListBoxView(QWidget* parent);
    ListBoxModel& lines() { return m_lines; }

private:
    ListBoxModel m_lines;
};

// Runs a change the program makes to a list box: as with the classic control, it does not notify the
// dialog (the list's ControlState counts the changes under way).
template <class Change> auto silently(ListBoxView* list, Change change) {
    int& changes = findWindowOf(list)->control.programChanges;
    ++changes;
    struct Done {
        int& changes;
        ~Done() { --changes; }
    } done{changes};
    return change();
}

} // namespace qv::ui
