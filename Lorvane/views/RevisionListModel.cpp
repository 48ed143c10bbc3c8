// The shape comparison of a list model over a model's list.
#include "Lorvane/views/RevisionListModel.h"

#include <algorithm>

namespace lorvane {

RevisionListModel::RevisionListModel(ReadShape shape, ReadData data, QObject* parent)
    : QAbstractListModel(parent), readShape_(std::move(shape)), readData_(std::move(data)) {
    shape_ = readShape_();
    shape_.count = std::max(shape_.count, 0);
}

void RevisionListModel::refresh() {
    Shape next = readShape_();
    next.count = std::max(next.count, 0);
    if (next == shape_) return;
    if (next.derivation != shape_.derivation) {
        beginResetModel();
        shape_ = next;
        endResetModel();
    } else if (next.count > shape_.count) {
        beginInsertRows({}, shape_.count, next.count - 1);
        shape_ = next;
        endInsertRows();
    } else {
        beginRemoveRows({}, next.count, shape_.count - 1);
        shape_ = next;
        endRemoveRows();
    }
}

void RevisionListModel::rowsChanged(int first, int last) {
    first = std::max(first, 0);
    last = std::min(last, shape_.count - 1);
    if (first > last) return;
    emit dataChanged(index(first), index(last));
}

int RevisionListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shape_.count; }

QVariant RevisionListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    // Asked between a change of the list and the refresh that follows it (a screen reader, a tool
    // tip), a row past the list's new end is read as none.
    if (index.row() >= readShape_().count) return {};
    return readData_(index.row(), role);
}

}  // namespace lorvane
