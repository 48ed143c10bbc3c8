// The layout of a collection bar's two pieces, the actions first and the filters second, placed by
// the bar's arrangement: one row when both fit, else the filters under the actions. With another
// number of pieces it is empty and places nothing.
#pragma once

#include "Lorvane/pages/CollectionBarArrangement.h"
#include "Lorvane/pages/ItemListLayout.h"

namespace lorvane {

class CollectionBarLayout final : public ItemListLayout {
    Q_OBJECT
public:
    explicit CollectionBarLayout(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

    CollectionBarArrangement arrangement(std::optional<double> width) const;

private:
    QSizeF filtersAt(double width) const;
};

}  // namespace lorvane
