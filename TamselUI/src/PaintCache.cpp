// The bounded stores of parsed, tinted symbols and of drawn images, how a symbol is read from the
// bundled icons, when an image stands in for drawing, and the host that keeps a window's cache.
#include "TamselUI/PaintCache.h"

#include "TamselUI/SymbolCatalog.h"

#include <QFile>
#include <QSvgRenderer>
#include <QWidget>

#include <cmath>

namespace tamsel {
namespace {

// The bundled icons are outlines. A ".fill" symbol is its outline filled as well, unless it is a
// circle with a mark inside, which a fill in the same colour would hide.
bool whole(double value) { return std::abs(value - std::round(value)) < 1e-6; }

bool paintsFilled(const QString& name) {
    return name.endsWith(QStringLiteral(".fill")) && !name.contains(QStringLiteral(".circle"));
}

QByteArray tinted(const QString& resource, const QColor& color, bool filled) {
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QByteArray svg = file.readAll();
    if (filled) {
        svg.replace("fill=\"none\"", "fill=\"currentColor\"");
    }
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    return svg;
}

// Holds a window's cache as a child of the window, so it lives as long as the window does.
class PaintCacheHost final : public QObject {
public:
    PaintCacheHost(QWidget* root, std::shared_ptr<PaintCache> cache) : QObject(root), cache(std::move(cache)) {}
    std::shared_ptr<PaintCache> cache;
};

PaintCacheHost* hostOn(const QWidget* widget) {
    for (QObject* child : widget->children()) {
        if (auto* host = dynamic_cast<PaintCacheHost*>(child)) return host;
    }
    return nullptr;
}

}  // namespace

void PaintCache::install(QWidget* window, std::shared_ptr<PaintCache> cache) {
    if (PaintCacheHost* host = hostOn(window)) {
        host->cache = std::move(cache);
    } else {
        new PaintCacheHost(window, std::move(cache));
    }
}

PaintCache* PaintCache::of(const QWidget* widget) {
    // Caches sit on windows, so only the windows up the chain are asked (a popup's chain goes on
    // through the window it opened from): a few checks per paint, not one per ancestor's child.
    for (const QWidget* window = widget != nullptr ? widget->window() : nullptr; window != nullptr;
         window = window->parentWidget() != nullptr ? window->parentWidget()->window() : nullptr) {
        if (const PaintCacheHost* host = hostOn(window)) return host->cache.get();
    }
    return nullptr;
}

PaintCache* PaintCache::of(const QPainter& painter) {
    // A widget's painter reports the widget even while it draws into a backing store or another
    // device the widget is rendered to.
    const auto* widget = dynamic_cast<const QWidget*>(painter.device());
    return widget != nullptr ? of(widget) : nullptr;
}

PaintCache::PaintCache(std::size_t capacity, qsizetype imageBytes)
    : capacity_(std::max<std::size_t>(capacity, 1)), imageCapacity_(std::max<qsizetype>(imageBytes, 0)) {}

PaintCache::~PaintCache() = default;

PaintCache::Symbol PaintCache::load(const QString& name, const QColor& tint) {
    Symbol symbol;
    const auto resolved = SymbolCatalog::resolve(name.toStdString());
    if (!resolved) return symbol;
    symbol.known = true;
    symbol.inset = resolved->inset;
    symbol.renderer = std::make_unique<QSvgRenderer>(tinted(resolved->resource, tint, paintsFilled(name)));
    return symbol;
}

const PaintCache::Symbol& PaintCache::symbol(const QString& name, const QColor& tint) {
    // The tint is part of the key: a symbol drawn in another colour is another image.
    const SymbolKey key{name, tint.rgb()};
    if (const auto found = index_.find(key); found != index_.end()) {
        entries_.splice(entries_.begin(), entries_, found->second);
        return found->second->symbol;
    }
    entries_.push_front(Entry{key, load(name, tint)});
    index_.emplace(key, entries_.begin());
    if (entries_.size() > capacity_) {
        index_.erase(entries_.back().key);
        entries_.pop_back();
    }
    return entries_.front().symbol;
}

std::optional<PaintCache::Placement> PaintCache::placementOf(const QPainter& painter, const QRectF& rect) {
    // Anything else would draw the image resampled or blended otherwise than the shapes it holds.
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || rect.isEmpty()) return std::nullopt;
    const QTransform& transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxScale || transform.m11() != transform.m22() || transform.m11() <= 0) {
        return std::nullopt;
    }
    const QRectF device = transform.mapRect(rect);
    if (!whole(device.left()) || !whole(device.top()) || !whole(device.width()) || !whole(device.height())) {
        return std::nullopt;
    }
    const QSize pixels(int(std::round(device.width())), int(std::round(device.height())));
    // A large image would cost more memory than drawing it saves time.
    if (qint64(pixels.width()) * pixels.height() * 4 > 512 * 1024) return std::nullopt;
    return Placement{pixels, transform.m11()};
}

QImage PaintCache::blank(const Placement& placement) {
    QImage image(placement.pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(placement.scale);
    image.fill(Qt::transparent);
    return image;
}

void PaintCache::blit(QPainter& painter, const QPointF& at, const QImage& image) {
    // Drawn at whole pixels and at its own size, the image takes the straight copy; a smooth
    // transform would send it through the sampling path for nothing. The painter's opacity is
    // already in the image.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    const double opacity = painter.opacity();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setOpacity(1);
    painter.drawImage(at, image);
    painter.setOpacity(opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
}

const QImage* PaintCache::kept(const SizedKey& key) {
    const auto found = imageIndex_.find(key);
    if (found == imageIndex_.end()) return nullptr;
    images_.splice(images_.begin(), images_, found->second);
    return &found->second->image;
}

const QImage& PaintCache::keep(const SizedKey& key, QImage image) {
    imageBytes_ += image.sizeInBytes();
    images_.push_front(Image{key, std::move(image)});
    imageIndex_.emplace(key, images_.begin());
    // The newest image stays even alone over the bound: the caller draws it next.
    while (imageBytes_ > imageCapacity_ && images_.size() > 1) {
        imageBytes_ -= images_.back().image.sizeInBytes();
        imageIndex_.erase(images_.back().key);
        images_.pop_back();
    }
    return images_.front().image;
}

void drawLine(QPainter& painter, PaintCache* cache, const QRectF& rect, Qt::Alignment alignment, const QString& text) {
    if (cache != nullptr) {
        cache->lines().draw(painter, rect, alignment, text);
    } else {
        painter.drawText(rect, int(alignment), text);
    }
}

}  // namespace tamsel
