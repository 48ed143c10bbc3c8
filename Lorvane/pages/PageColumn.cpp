// The pages' column and sideways row.
#include "Lorvane/pages/PageColumn.h"

#include <QEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace lorvane {

namespace {

// Keeps a sideways strip at the size its row asks for, and the area as high as the strip, when
// what is in the row changes after it was set: a larger text grows every control in it.
class StripFit final : public QObject {
public:
    StripFit(QScrollArea* area, QWidget* strip) : QObject(area), area_(area), strip_(strip) {
        strip->installEventFilter(this);
        fit();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The request comes after the row's layout was invalidated: its hint is already the new one.
        if (watched == strip_ && event->type() == QEvent::LayoutRequest) fit();
        return QObject::eventFilter(watched, event);
    }

private:
    void fit() {
        // A strip given a height of its own (a row of wrapped labels) keeps it.
        const QSize wanted = strip_->sizeHint().expandedTo(strip_->minimumSize()).boundedTo(strip_->maximumSize());
        if (strip_->size() != wanted) strip_->resize(wanted);
        if (area_->height() != wanted.height() || area_->minimumHeight() != wanted.height()) {
            area_->setFixedHeight(wanted.height());
        }
    }

    QScrollArea* area_;
    QWidget* strip_;
};

}  // namespace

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
    // Tab goes to what the area holds; the area itself has nothing to show a focus on.
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false);
    area->setWidget(strip);
    // Set after setWidget, which fills the widget: the row stands on the page's background.
    strip->setAutoFillBackground(false);
    new StripFit(area, strip);
    return area;
}

QScrollArea* PageColumn::downwards(QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to what the area holds; the area itself has nothing to show a focus on.
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false);
    return area;
}

}  // namespace lorvane
