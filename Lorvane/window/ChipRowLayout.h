// The category row's chips: one line while they fit its width, centred on the line's tallest,
// and further lines at the leading edge when a larger type size makes them wider than the row.
#pragma once

#include "Lorvane/pages/ItemListLayout.h"

namespace lorvane {

class ChipRowLayout final : public ItemListLayout {
public:
    ChipRowLayout(int spacing, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    // Places the shown chips in `bounds` (or only measures, with `apply` false); the height used.
    int arrange(const QRect& bounds, bool apply) const;

    int spacing_;
};

}  // namespace lorvane
