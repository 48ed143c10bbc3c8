// The artwork view's loads and drawing.
#include "Lorvane/tracks/ArtworkView.h"

#include <QEvent>
#include <QPainter>
#include <QPointer>

#include "Lorvane/tracks/ArtworkGeometry.h"
#include "TamselUI/PaintCache.h"

namespace lorvane {

ArtworkView::ArtworkView(ArtworkLoader* loader, double size, ArtworkPainter::Shape shape, QWidget* parent)
    : QWidget(parent), loader_(loader), size_(size), shape_(shape) {
    setFixedSize(sizeHint());
    // Decorative: the rows and bars around it speak for it.
    setAccessibleName({});
}

QSize ArtworkView::sizeHint() const {
    const int side = std::isfinite(size_) && size_ > 0 ? static_cast<int>(std::ceil(std::min(size_, 4096.0))) : 0;
    return {side, side};
}

void ArtworkView::setArtwork(const std::optional<URL>& url, const QString& title) {
    url_ = url;
    if (title_ != title) {
        title_ = title;
        update();
    }
    reload();
}

void ArtworkView::setPointSize(double size) {
    size_ = size;
    setFixedSize(sizeHint());
    reload();
}

QString ArtworkView::currentKey() const {
    const bool trusted = url_ && loader_ && loader_->isTrusted(*url_);
    const std::uint64_t revision = !trusted && loader_ ? loader_->nativeRevision() : 0;
    return QStringLiteral("%1:%2:%3:%4")
        .arg(url_ ? QString::fromStdString(url_->absoluteString()) : QString())
        .arg(size_)
        .arg(devicePixelRatioF())
        .arg(revision);
}

void ArtworkView::reload() {
    const QString key = currentKey();
    if (key == loadKey_) return;
    loadKey_ = key;
    // The old picture never stays while another is asked for.
    picture_.reset();
    update();
    if (!loader_) return;
    const int pixels = ArtworkGeometry::pixelSize(size_, devicePixelRatioF());
    loader_->load(url_, pixels, [self = QPointer<ArtworkView>(this), key](std::optional<QImage> image) {
        // A late answer for an old key, or for a view that has gone, never paints.
        if (!self || self->loadKey_ != key) return;
        self->picture_ = std::move(image);
        self->update();
    });
}

void ArtworkView::paintEvent(QPaintEvent*) {
    if (currentKey() != loadKey_) QMetaObject::invokeMethod(this, &ArtworkView::reload, Qt::QueuedConnection);
    QPainter painter(this);
    ArtworkPainter::paint(painter, tamsel::PaintCache::of(this), QRectF(0, 0, size_, size_),
                          picture_ ? &*picture_ : nullptr, title_, shape_);
}

void ArtworkView::changeEvent(QEvent* event) {
    // Moved to a screen of another scale: the next paint sees a new key.
    if (event->type() == QEvent::ScreenChangeInternal) update();
    QWidget::changeEvent(event);
}

void ArtworkView::showEvent(QShowEvent* event) {
    reload();
    QWidget::showEvent(event);
}

}  // namespace lorvane
