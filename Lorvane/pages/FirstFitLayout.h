// A layout that sets its visible pieces side by side when their natural widths fit its width, and
// otherwise stacks them at the leading edge: the detail actions' row or column, the album's artist
// links on one line or one under another. Its minimum width is its widest piece's.
#pragma once

#include <QList>

#include "Lorvane/pages/FirstFitArrangement.h"
#include "Lorvane/pages/ItemListLayout.h"

namespace lorvane {

class FirstFitLayout final : public ItemListLayout {
public:
    FirstFitLayout(FirstFitArrangement::Spacing spacing, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

    // Whether the pieces stand in one row at this width.
    bool fitsInRow(int width) const;

private:
    QList<QLayoutItem*> shown() const;
    std::vector<QSize> sizes(const QList<QLayoutItem*>& items) const;
    std::vector<int> heights(const QList<QLayoutItem*>& items, int width) const;

    FirstFitArrangement::Spacing spacing_;
};

}  // namespace lorvane
