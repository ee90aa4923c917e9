#include "ui/list_box_view.h"

#include <climits>
#include <new>

namespace qv::ui {

int ListBoxModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ListBoxModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count() || (role != Qt::DisplayRole && role != Qt::EditRole)) {
        return {};
    }
    const std::string_view text = line(index.row());
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string_view ListBoxModel::line(int row) const {
    const std::size_t start = begin(row);
    return std::string_view(m_text).substr(start, m_ends[std::size_t(row)] - start);
}

bool ListBoxModel::insert(int row, std::string_view text) {
    // The ends are 32-bit offsets and the rows an int: a list stops growing before either overflows.
    if (m_text.size() + text.size() > UINT32_MAX || m_ends.size() >= std::size_t(INT_MAX)) {
        return false;
    }
    beginInsertRows(QModelIndex(), row, row);
    const std::size_t at = begin(row);
    m_text.insert(at, text);
    m_ends.insert(m_ends.begin() + row, uint32_t(at + text.size()));
    for (auto end = m_ends.begin() + row + 1; end != m_ends.end(); ++end) {
        *end += uint32_t(text.size());
    }
    endInsertRows();
    return true;
}

bool ListBoxModel::reserve(std::size_t lines, std::size_t characters) {
    try {
        m_ends.reserve(m_ends.size() + lines);
        m_text.reserve(m_text.size() + characters);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void ListBoxModel::remove(int row) {
    beginRemoveRows(QModelIndex(), row, row);
    const std::size_t start = begin(row);
    const auto length = uint32_t(m_ends[std::size_t(row)] - start);
    m_text.erase(start, length);
    m_ends.erase(m_ends.begin() + row);
    for (auto end = m_ends.begin() + row; end != m_ends.end(); ++end) {
        *end -= length;
    }
    endRemoveRows();
}

void ListBoxModel::clear() {
    beginResetModel();
    m_text.clear();
    m_ends.clear();
    endResetModel();
}

ListBoxView::ListBoxView(QWidget* parent) : QListView(parent), m_lines(this) {
    // Every line has the height of one line of text: the view lays out a million lines at once.
    setUniformItemSizes(true);
    setEditTriggers(NoEditTriggers);
    setModel(&m_lines);
}

} // namespace qv::ui
