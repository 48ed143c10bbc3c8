// A grid whose number of columns follows its width: as many columns of at least a minimum width
// as fit, sharing the width evenly, filled row by row (the pinned items on home).
#pragma once

#include "Lorvane/pages/ItemListLayout.h"

namespace lorvane {

class AdaptiveColumnsLayout final : public ItemListLayout {
public:
    struct Geometry {
        int minimumColumnWidth = 0;
        int columnSpacing = 0;
        int rowSpacing = 0;
    };

    AdaptiveColumnsLayout(Geometry geometry, QWidget* parent = nullptr);

    // Columns that fit the width, never fewer than one.
    static int columns(int width, const Geometry& geometry);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    Geometry scaled() const;
    // Lays the items out in rect, moving them only when place is set; the height they take.
    int arrange(const QRect& rect, bool place) const;

    Geometry geometry_;
};

}  // namespace lorvane
