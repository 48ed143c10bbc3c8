// The layout of a resource page's header: its artwork and its text column, beside or one above the
// other as DetailHeaderArrangement decides for the width and the header's type size.
#pragma once

#include <QLayout>

#include "Lorvane/pages/DetailHeaderArrangement.h"

namespace lorvane {

class ArtworkView;

class DetailHeaderLayout final : public QLayout {
public:
    DetailHeaderLayout(ArtworkView* artwork, QWidget* column, QWidget* parent);
    ~DetailHeaderLayout() override;

    DetailHeaderArrangement arrangement(int width) const;

    void addItem(QLayoutItem* item) override;
    int count() const override;
    QLayoutItem* itemAt(int index) const override;
    QLayoutItem* takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;

private:
    double scale() const;
    int columnHeight(int width) const;

    ArtworkView* artworkView_;
    QLayoutItem* artwork_;
    QLayoutItem* column_;
};

}  // namespace lorvane
