// Painting, hit-testing and the actions of the card grid.
#include "Lorvane/pages/ResourceGridView.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>

#include <algorithm>

#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/pages/ResourceCardPainter.h"
#include "Lorvane/tracks/AlbumCaseOverlay.h"
#include "Lorvane/tracks/ArtworkGeometry.h"
#include "Lorvane/views/Localized.h"
#include "TamselUI/PaintCache.h"

namespace lorvane {

ResourceGridView::ResourceGridView(Parts parts, QWidget* parent)
    : QWidget(parent),
      source_(parts.source),
      actions_(parts.actions),
      artwork_(parts.artwork),
      sharedCase_(parts.caseImage),
      model_([this] { return source_.shape(); },
             [this](int row, int role) -> QVariant {
                 const MusicResource& resource = source_.resource(row);
                 switch (role) {
                     case Qt::DisplayRole:
                     case Qt::AccessibleTextRole: return QString::fromStdString(resource.title);
                     case Qt::ToolTipRole: return QString::fromStdString(resource.title).toHtmlEscaped();
                     default: return {};
                 }
             }),
      cardHeight_(ResourceCardLayout::cardHeight()) {
    if (parts.captions != nullptr) captions_ = parts.captions;
    setMouseTracking(true);
    setAccessibleName(lorvane::tr("Cards"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&actions_, &ResourceCardActions::changed, this, [this] { refreshes_.schedule(); });
    auto changed = [this] {
        // The kept captions stay: each is checked against its card's resource when drawn.
        hovered_ = pressed_ = -1;
        updateGeometry();
        update();
    };
    connect(&model_, &QAbstractItemModel::modelReset, this, [this, changed] {
        pictures_.clear();
        changed();
    });
    connect(&model_, &QAbstractItemModel::rowsInserted, this, changed);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, changed);
}

void ResourceGridView::refresh() {
    model_.refresh();
    update();
}

void ResourceGridView::setWindowed(bool windowed) {
    windowed_ = windowed;
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(!windowed);
    setSizePolicy(policy);
    updateGeometry();
}

int ResourceGridView::contentHeight(int width) {
    return ResourceCardLayout::contentHeight(model_.rowCount(), width, cardHeight_);
}

int ResourceGridView::heightForWidth(int width) const {
    return ResourceCardLayout::contentHeight(model_.rowCount(), width, cardHeight_);
}

QSize ResourceGridView::sizeHint() const {
    const int width = ResourceCardLayout::cardWidth * 4 + ResourceCardLayout::gap * 3;
    return {width, heightForWidth(width)};
}

void ResourceGridView::setScrollOffset(int offset) {
    offset = std::max(0, offset);
    if (offset == offset_) return;
    offset_ = offset;
    setHovered(-1);
    update();
}

int ResourceGridView::readableCount() const {
    // Between a change of the list and the refresh that follows it the item model still counts
    // the old rows: a paint or a click then reads no further than the list now goes.
    return std::min(model_.rowCount(), source_.shape().count);
}

QRect ResourceGridView::cardRect(int index) const {
    return ResourceCardLayout::cardRect(index, width(), cardHeight_).translated(0, -offset_);
}

int ResourceGridView::indexAt(const QPoint& point) const {
    const int perRow = ResourceCardLayout::columns(width());
    const int y = point.y() + offset_;
    if (point.x() < 0 || y < 0) return -1;
    const int column = point.x() / (ResourceCardLayout::cardWidth + ResourceCardLayout::gap);
    const int row = y / (cardHeight_ + ResourceCardLayout::gap);
    if (column >= perRow) return -1;
    const int index = row * perRow + column;
    if (index >= readableCount()) return -1;
    // The gaps between cards are no card's.
    return cardRect(index).contains(point) ? index : -1;
}

const QImage* ResourceGridView::artworkFor(const MusicResource& resource) {
    return pictures_.picture(resource.artworkURL, ResourceCardLayout::cardWidth);
}

void ResourceGridView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRect(event->rect());
    const int count = readableCount();
    const int perRow = ResourceCardLayout::columns(width());
    const int firstRow = std::max(0, (event->rect().top() + offset_) / (cardHeight_ + ResourceCardLayout::gap));
    const int lastRow = (event->rect().bottom() + offset_) / (cardHeight_ + ResourceCardLayout::gap);
    lastPainted_ = 0;
    const QImage* caseImage = sharedCase_;
    if (caseImage == nullptr || caseImage->isNull() || caseImage->devicePixelRatio() != devicePixelRatioF()) {
        if (caseImage_.isNull() || caseImage_.devicePixelRatio() != devicePixelRatioF()) {
            caseImage_ = AlbumCaseOverlay::rendered(ResourceCardLayout::cardWidth, devicePixelRatioF());
        }
        caseImage = &caseImage_;
    }
    tamsel::PaintCache* const symbols = tamsel::PaintCache::of(this);
    const QLocale locale = this->locale();
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = 0; column < perRow; ++column) {
            const int index = row * perRow + column;
            if (index >= count) break;
            const MusicResource& resource = source_.resource(index);
            ResourceCardPainter::paint(painter, symbols, cardRect(index), resource,
                                       captions_->of(resource, locale, ResourceCardLayout::cardWidth),
                                       artworkFor(resource), index == hovered_, caseImage);
            ++lastPainted_;
        }
    }
}

void ResourceGridView::setHovered(int index) {
    if (index == hovered_) return;
    if (hovered_ >= 0) update(cardRect(hovered_));
    hovered_ = index;
    if (hovered_ >= 0) {
        update(cardRect(hovered_));
        setCursor(Qt::PointingHandCursor);
        setToolTip(QString::fromStdString(source_.resource(hovered_).title).toHtmlEscaped());
    } else {
        setCursor(Qt::ArrowCursor);
        setToolTip({});
    }
}

void ResourceGridView::mouseMoveEvent(QMouseEvent* event) { setHovered(indexAt(event->position().toPoint())); }

void ResourceGridView::leaveEvent(QEvent* event) {
    setHovered(-1);
    QWidget::leaveEvent(event);
}

void ResourceGridView::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? indexAt(event->position().toPoint()) : -1;
}

void ResourceGridView::mouseReleaseEvent(QMouseEvent* event) {
    const int index = pressed_;
    pressed_ = -1;
    if (index < 0 || event->button() != Qt::LeftButton || indexAt(event->position().toPoint()) != index) return;
    // Copied: opening changes the list the card is read from.
    const MusicResource resource = source_.resource(index);
    actions_.open(resource);
}

void ResourceGridView::contextMenuEvent(QContextMenuEvent* event) {
    const int index = indexAt(event->pos());
    if (index < 0 || !actions_.pins()) return;
    const MusicResource resource = source_.resource(index);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const bool pinned = actions_.isPinned(resource.id);
    QAction* action = menu->addAction(pinned ? lorvane::tr("Unpin") : lorvane::tr("Pin"));
    connect(action, &QAction::triggered, this, [this, resource] { actions_.togglePin(resource); });
    menu->popup(event->globalPos());
}

}  // namespace lorvane
