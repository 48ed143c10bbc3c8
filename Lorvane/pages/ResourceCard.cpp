// The card widget's painting and actions.
#include "Lorvane/pages/ResourceCard.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/pages/ResourceCardPainter.h"
#include "Lorvane/tracks/ArtworkGeometry.h"
#include "Lorvane/views/Localized.h"
#include "TamselUI/PaintCache.h"

namespace lorvane {

ResourceCard::ResourceCard(MusicResource resource, ResourceCardActions& actions, ArtworkLoader* artwork,
                           QWidget* parent)
    : QWidget(parent), resource_(std::move(resource)), actions_(actions), artwork_(artwork) {
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QString::fromStdString(resource_.title));
    setToolTip(QString::fromStdString(resource_.title).toHtmlEscaped());
}

QSize ResourceCard::sizeHint() const { return {ResourceCardLayout::cardWidth, ResourceCardLayout::cardHeight()}; }

void ResourceCard::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (asked_ || !artwork_) return;
    asked_ = true;
    artwork_->load(resource_.artworkURL, ArtworkGeometry::pixelSize(ResourceCardLayout::cardWidth, devicePixelRatioF()),
                   [self = QPointer<ResourceCard>(this)](std::optional<QImage> image) {
                       if (!self) return;
                       self->picture_ = std::move(image);
                       self->update();
                   });
}

void ResourceCard::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!caption_) caption_ = ResourceCardCaption::of(resource_, locale(), ResourceCardLayout::cardWidth);
    ResourceCardPainter::paint(painter, tamsel::PaintCache::of(this),
                               QRect(0, 0, ResourceCardLayout::cardWidth, height()), resource_, *caption_,
                               picture_ ? &*picture_ : nullptr, hovered_);
}

void ResourceCard::enterEvent(QEnterEvent* event) {
    hovered_ = true;
    update();
    QWidget::enterEvent(event);
}

void ResourceCard::leaveEvent(QEvent* event) {
    hovered_ = false;
    update();
    QWidget::leaveEvent(event);
}

void ResourceCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) actions_.open(resource_);
}

void ResourceCard::contextMenuEvent(QContextMenuEvent* event) {
    if (!actions_.pins()) return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* action = menu->addAction(actions_.isPinned(resource_.id) ? lorvane::tr("Unpin") : lorvane::tr("Pin"));
    connect(action, &QAction::triggered, this, [this] { actions_.togglePin(resource_); });
    menu->popup(event->globalPos());
}

}  // namespace lorvane
