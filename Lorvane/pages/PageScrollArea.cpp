// Placing the page's blocks and its long list for the scroll position.
#include "Lorvane/pages/PageScrollArea.h"

#include <QEvent>
#include <QLayout>
#include <QScrollBar>

#include <algorithm>
#include <vector>

#include "Lorvane/pages/ScrollBody.h"
#include "Lorvane/views/ReadingTabOrder.h"

namespace lorvane {

PageScrollArea::PageScrollArea(QWidget* parent) : QAbstractScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setAccessibleName(tr("Music browser"));
    // Tab goes to the page's controls; the pane itself has nothing to show a focus on.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(32);
}

void PageScrollArea::setPage(QWidget* header, ScrollBody* body, QWidget* footer, bool resetScroll) {
    const std::vector<QPointer<QWidget>> old{header_, bodyWidget_, footer_};
    place(header, body, footer, resetScroll, true);
    for (QWidget* gone : old) {
        if (gone && gone != header && gone != footer && (!body || gone != &body->bodyWidget())) gone->deleteLater();
    }
}

void PageScrollArea::showPage(QWidget* header, ScrollBody* body, QWidget* footer, bool resetScroll) {
    place(header, body, footer, resetScroll, false);
}

void PageScrollArea::place(QWidget* header, ScrollBody* body, QWidget* footer, bool resetScroll, bool adopt) {
    for (QWidget* old : {header_.data(), bodyWidget_.data(), footer_.data()}) {
        if (old && old != header && old != footer && (!body || old != &body->bodyWidget())) {
            old->removeEventFilter(this);
            old->hide();
        }
    }
    header_ = header;
    footer_ = footer;
    body_ = body;
    bodyWidget_ = body ? &body->bodyWidget() : nullptr;
    for (QWidget* widget : {header_.data(), bodyWidget_.data(), footer_.data()}) {
        if (!widget) continue;
        if (adopt || widget->parentWidget() != viewport()) widget->setParent(viewport());
        widget->installEventFilter(this);
        widget->show();
    }
    if (resetScroll) verticalScrollBar()->setValue(0);
    relayout();
}

void PageScrollArea::orderTabStops() {
    std::vector<QWidget*> stops;
    for (QWidget* block : {header_.data(), bodyWidget_.data(), footer_.data()}) {
        if (block == nullptr) continue;
        const std::vector<QWidget*> inBlock = ReadingTabOrder::stops(*block);
        stops.insert(stops.end(), inBlock.begin(), inBlock.end());
    }
    ReadingTabOrder::chain(stops);
}

int PageScrollArea::blockHeight(QWidget* widget, int width) const {
    if (!widget) return 0;
    const int measured = [&] {
        if (QLayout* layout = widget->layout(); layout && layout->hasHeightForWidth()) {
            return layout->totalHeightForWidth(width);
        }
        if (widget->hasHeightForWidth()) return widget->heightForWidth(width);
        return widget->sizeHint().height();
    }();
    // A block takes no height outside its own least and most, whatever its contents ask: measured
    // otherwise, the next block would overlap it and the page would end before it does.
    return std::clamp(measured, widget->minimumHeight(), widget->maximumHeight());
}

PageScrollArea::Heights PageScrollArea::heights(int width) const {
    return {blockHeight(header_, width), body_ ? body_->contentHeight(width) : 0, blockHeight(footer_, width)};
}

int PageScrollArea::Heights::total() const {
    int total = header;
    if (body > 0) total += (total > 0 ? spacing : 0) + body;
    if (footer > 0) total += (total > 0 ? spacing : 0) + footer;
    return total + bottomPadding;
}

int PageScrollArea::pageHeight() const { return heights(std::max(0, viewport()->width() - trailingMargin)).total(); }

namespace {

// Children first: a layout brought up to date tells its widget's parent layout of a new size at
// once, which is then brought up to date in its turn. True when any was redone.
bool activateLayouts(QWidget& widget) {
    bool redone = false;
    for (QObject* child : widget.children()) {
        auto* inner = qobject_cast<QWidget*>(child);
        if (inner != nullptr && !inner->isHidden() && !inner->isWindow()) redone = activateLayouts(*inner) || redone;
    }
    if (QLayout* layout = widget.layout()) redone = layout->activate() || redone;
    return redone;
}

}  // namespace

void PageScrollArea::layOutNow() {
    bool changed = false;
    for (QWidget* block : {header_.data(), footer_.data()}) {
        if (block != nullptr && !block->isHidden()) changed = activateLayouts(*block) || changed;
    }
    // The long list tells the page of its new height only by a posted request.
    const int width = std::max(0, viewport()->width() - trailingMargin);
    if (changed || (body_ != nullptr && body_->contentHeight(width) != placedBody_)) relayout();
}

bool PageScrollArea::fitScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    const bool needed = bar->minimum() < bar->maximum();
    if (verticalScrollBarPolicy() != Qt::ScrollBarAsNeeded || bar->isVisibleTo(this) == needed) return false;
    const int before = viewport()->width();
    // The area places its bar and viewport for a layout request, as it would on the later turn.
    QEvent request(QEvent::LayoutRequest);
    QAbstractScrollArea::event(&request);
    return viewport()->width() != before;
}

void PageScrollArea::relayout() {
    if (laying_) return;
    laying_ = true;
    int width = 0;
    Heights measured;
    const int viewHeight = viewport()->height();
    QScrollBar* bar = verticalScrollBar();
    // Measured once for the range and the places (a header's height for its width lays its
    // wrapped titles out again whenever a change of the page invalidated its layout), and again
    // if the range brought or took away the scroll bar.
    for (int pass = 0; pass < 2; ++pass) {
        width = std::max(0, viewport()->width() - trailingMargin);
        measured = heights(width);
        bar->setRange(0, std::max(0, measured.total() - viewHeight));
        if (pass > 0 || !fitScrollBar()) break;
    }
    const int headerHeight = measured.header;
    const int bodyHeight = measured.body;
    placedBody_ = bodyHeight;
    const int footerHeight = measured.footer;
    bar->setPageStep(viewHeight);
    const int value = bar->value();

    // Blocks wholly scrolled away are parked just above the viewport; their true position could
    // be further away than a widget may stand.
    auto place = [viewHeight](QWidget* widget, int top, int height, int width) {
        if (!widget) return;
        const int shown = std::clamp(top, -height - 1, viewHeight + 1);
        widget->setGeometry(0, shown, width, height);
    };
    int top = -value;
    headerTop_ = top;
    place(header_, top, headerHeight, width);
    top += headerHeight;
    if (bodyWidget_) {
        if (bodyHeight > 0 && headerHeight > 0) top += spacing;
        bodyTop_ = top;
        const int visibleTop = std::max(0, top);
        const int visibleBottom = std::min(viewHeight, top + bodyHeight);
        body_->setScrollOffset(std::max(0, -top));
        if (visibleBottom > visibleTop) {
            bodyWidget_->setGeometry(0, visibleTop, width, visibleBottom - visibleTop);
            bodyWidget_->show();
        } else {
            bodyWidget_->setGeometry(0, viewHeight + 1, width, 1);
        }
        top += bodyHeight;
    }
    if (footerHeight > 0 && top + value > 0) top += spacing;
    footerTop_ = top;
    place(footer_, top, footerHeight, width);
    laying_ = false;
    emit laidOut();
}

std::optional<int> PageScrollArea::unparkedTop(const QWidget& block) const {
    if (&block == header_.data() && block.y() != headerTop_) return headerTop_;
    if (&block == footer_.data() && block.y() != footerTop_) return footerTop_;
    // The list draws from its offset, so its top stands for the page's max(0, top) even while it
    // waits parked under the viewport, above it or below.
    if (&block == bodyWidget_.data() && block.y() != std::max(0, bodyTop_)) return std::max(0, bodyTop_);
    return std::nullopt;
}

void PageScrollArea::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void PageScrollArea::scrollContentsBy(int, int) { relayout(); }

bool PageScrollArea::eventFilter(QObject* watched, QEvent* event) {
    // The viewport's own requests reach viewportEvent, right after this filter.
    if (event->type() == QEvent::LayoutRequest &&
        (watched == header_ || watched == footer_ || watched == bodyWidget_)) {
        relayout();
        // A block that made controls of its own (home's chips, a shelf come in) put them at the
        // end of the window's Tab chain: Tab follows the page as it reads again.
        orderTabStops();
    }
    return QAbstractScrollArea::eventFilter(watched, event);
}

bool PageScrollArea::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) relayout();
    return QAbstractScrollArea::viewportEvent(event);
}

}  // namespace lorvane
