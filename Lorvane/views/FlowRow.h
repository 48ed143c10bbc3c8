// FlowRow: a layout that sets its items side by side at their own sizes and starts another line
// where the next one would pass the right edge, so a row of chips is never cut at the edge.
#pragma once

#include <QLayout>
#include <QList>

namespace lorvane {

class FlowRow final : public QLayout {
public:
    FlowRow(QWidget* parent, int spacing, int lineSpacing);
    ~FlowRow() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(items_.size()); }
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;

    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the items in `rect` (only measures when `apply` is false); the height taken.
    int arrange(const QRect& rect, bool apply) const;

    QList<QLayoutItem*> items_;
    int lineSpacing_;
};

}  // namespace lorvane
