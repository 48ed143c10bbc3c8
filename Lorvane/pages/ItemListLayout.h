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
        while (QLayoutItem* item = takeAt(0)) delete item;
    }

    void addItem(QLayoutItem* item) override { items_.append(item); }
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override {
        return index >= 0 && index < items_.size() ? items_.at(index) : nullptr;
    }
    QLayoutItem* takeAt(int index) override {
        return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
    }

protected:
    const QList<QLayoutItem*>& items() const { return items_; }

private:
    QList<QLayoutItem*> items_{};
};

}  // namespace lorvane
