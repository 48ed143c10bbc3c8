// The part every layout of our own shares: it owns its items in the order they were added, and
// deletes them with itself. A layout of our own adds only how it measures and places them.
#pragma once

#include <QLayout>
#include <QList>

namespace lorvane {

class ItemListLayout : public QLayout {
public:
    explicit ItemListLayout(QWidget* parent = nullptr) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    ~ItemListLayout() override {
        // Straight from the list: a layout going away asks nothing to be laid out again.
        qDeleteAll(items_);
    }

    // A changed list of items is laid out again, as Qt's own layouts do: an item that is already
    // shown (a chip moved to the end) sends no request of its own and would keep its old place.
    void addItem(QLayoutItem* item) override {
        items_.append(item);
        invalidate();
    }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        if (index < 0 || index >= items_.size()) return nullptr;
        QLayoutItem* item = items_.takeAt(index);
        invalidate();
        return item;
    }

protected:
    const QList<QLayoutItem*>& items() const { return items_; }

private:
    QList<QLayoutItem*> items_{};
};

}  // namespace lorvane
