// The pages' column and sideways row.
#include "Lorvane/pages/PageColumn.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace lorvane {

QVBoxLayout* PageColumn::on(QWidget* widget, int spacing) {
    auto* layout = new QVBoxLayout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

QScrollArea* PageColumn::sideways(QWidget* strip, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(strip);
    // Set after setWidget, which fills the widget: the row stands on the page's background.
    strip->setAutoFillBackground(false);
    area->setFixedHeight(strip->sizeHint().height());
    return area;
}

QScrollArea* PageColumn::downwards(QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

}  // namespace lorvane
