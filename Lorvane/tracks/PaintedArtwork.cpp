// Asking for a painted view's covers once each and repainting the view when one arrives.
#include "Lorvane/tracks/PaintedArtwork.h"

#include "Lorvane/tracks/ArtworkGeometry.h"

namespace lorvane {

PaintedArtwork::PaintedArtwork(ArtworkLoader* loader, QWidget& repainted, std::size_t limit)
    : loader_(loader), repainted_(&repainted), limit_(limit) {}

const QImage* PaintedArtwork::picture(const std::optional<URL>& url, int points) {
    if (!loader_ || !repainted_) return nullptr;
    const double scale = repainted_->devicePixelRatioF();
    // Untrusted and absent references come from the native broker: a new revision asks again.
    const bool trusted = url && loader_->isTrusted(*url);
    const QString key = QStringLiteral("%1:%2:%3:%4")
                            .arg(url ? QString::fromStdString(url->absoluteString()) : QString())
                            .arg(points)
                            .arg(scale)
                            .arg(trusted ? 0 : loader_->nativeRevision());
    const auto found = pictures_.find(key);
    if (found != pictures_.end()) return found->second ? &*found->second : nullptr;
    if (pictures_.size() > limit_) pictures_.clear();
    pictures_.emplace(key, std::nullopt);
    // The view owns this cache: while the view stands, so does the entry's map.
    loader_->load(url, ArtworkGeometry::pixelSize(points, scale),
                  [view = repainted_, this, key](std::optional<QImage> image) {
                      if (!view) return;
                      const auto wanted = pictures_.find(key);
                      if (wanted == pictures_.end()) return;
                      wanted->second = std::move(image);
                      view->update();
                  });
    return nullptr;
}

}  // namespace lorvane
