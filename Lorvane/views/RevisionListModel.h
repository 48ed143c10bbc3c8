// The one item model of every list a model keeps: it holds no copy of the rows, only the list's
// shape (which derivation it shows and how many rows), and reads each row from the model when
// asked. A refresh turns a change of shape into the least the views must redo: a limit grown or
// cut on the same derivation inserts or removes rows at the end (the scroll position and the
// selection stay); another derivation (a filter, sort, page or snapshot change) resets. What some
// rows show (a like, the selection) is told as a change of those rows' data.
#pragma once

#include <QAbstractListModel>

#include <cstdint>
#include <functional>

namespace lorvane {

class RevisionListModel : public QAbstractListModel {
    Q_OBJECT

public:
    struct Shape {
        // Changes whenever the list is derived anew; the caches' revision counters and build
        // counts feed it.
        std::uint64_t derivation = 0;
        int count = 0;
        bool operator==(const Shape&) const = default;
    };
    using ReadShape = std::function<Shape()>;
    // A row's value for a role, read from the model's own list at the moment of asking.
    using ReadData = std::function<QVariant(int row, int role)>;

    RevisionListModel(ReadShape shape, ReadData data, QObject* parent = nullptr);

    // Reads the shape again and tells the views what changed.
    void refresh();
    // What rows first to last show changed, and nothing else: the views redraw those rows.
    void rowsChanged(int first, int last);
    const Shape& shape() const { return shape_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    ReadShape readShape_;
    ReadData readData_;
    Shape shape_;
};

}  // namespace lorvane
