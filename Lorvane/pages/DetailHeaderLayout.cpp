// Measuring and placing the header's artwork and texts.
#include "Lorvane/pages/DetailHeaderLayout.h"

#include <QWidget>

#include "Lorvane/tracks/ArtworkView.h"
#include "Lorvane/views/TextScale.h"

namespace lorvane {

DetailHeaderLayout::DetailHeaderLayout(ArtworkView* artwork, QWidget* column, QWidget* parent)
    : QLayout(parent), artworkView_(artwork), artwork_(new QWidgetItem(artwork)), column_(new QWidgetItem(column)) {
    setContentsMargins(0, 0, 0, 0);
    addChildWidget(artwork);
    addChildWidget(column);
}

DetailHeaderLayout::~DetailHeaderLayout() {
    delete artwork_;
    delete column_;
}

// The two pieces are fixed at construction.
void DetailHeaderLayout::addItem(QLayoutItem* item) { delete item; }

int DetailHeaderLayout::count() const { return 2; }

QLayoutItem* DetailHeaderLayout::itemAt(int index) const {
    return index == 0 ? artwork_ : index == 1 ? column_ : nullptr;
}

QLayoutItem* DetailHeaderLayout::takeAt(int) { return nullptr; }

double DetailHeaderLayout::scale() const {
    return parentWidget() != nullptr ? TextScale::of(*parentWidget()) : 1.0;
}

DetailHeaderArrangement DetailHeaderLayout::arrangement(int width) const {
    return DetailHeaderArrangement::of(width, scale());
}

int DetailHeaderLayout::columnHeight(int width) const {
    return column_->hasHeightForWidth() ? column_->heightForWidth(width) : column_->sizeHint().height();
}

QSize DetailHeaderLayout::sizeHint() const {
    const int side = DetailHeaderArrangement::of(QWIDGETSIZE_MAX, scale()).artworkSide;
    const QSize column = column_->sizeHint();
    return {side + DetailHeaderArrangement::spacing + column.width(), std::max(side, column.height())};
}

// Narrower than the artwork beside its texts, the artwork goes above them and shrinks to the width.
QSize DetailHeaderLayout::minimumSize() const { return {column_->minimumSize().width(), 0}; }

int DetailHeaderLayout::heightForWidth(int width) const {
    const DetailHeaderArrangement shown = arrangement(width);
    return shown.height(columnHeight(shown.columnWidth(width)));
}

void DetailHeaderLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    const DetailHeaderArrangement shown = arrangement(rect.width());
    // The picture is asked for at the side it is drawn at.
    if (int(artworkView_->pointSize()) != shown.artworkSide) artworkView_->setPointSize(shown.artworkSide);
    artwork_->setGeometry(shown.artworkRect(rect));
    column_->setGeometry(shown.columnRect(rect, columnHeight(shown.columnWidth(rect.width()))));
}

}  // namespace lorvane
