// What a window draws over and over, kept so it is worked out once: its symbols read and parsed per
// tint, and the images of its small shapes and symbols at the sizes they are drawn. A bounded store
// that the composition root makes for a window and installs on it, found by walking up the chain.
#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include <cstddef>
#include <list>
#include <memory>
#include <optional>
#include <unordered_map>

class QSvgRenderer;
class QWidget;

namespace tamsel {

class PaintCache {
public:
    // A symbol ready to draw: its parsed, tinted outline (null for an unknown name) and the text
    // drawn inside it ("3" for "3.circle").
    struct Symbol {
        std::unique_ptr<QSvgRenderer> renderer;
        QString inset;
        bool known = false;
    };

    // Holds at most `capacity` symbols and `imageBytes` of images; what was drawn longest ago goes
    // first.
    explicit PaintCache(std::size_t capacity = 256, qsizetype imageBytes = 8 * 1024 * 1024);
    ~PaintCache();
    PaintCache(const PaintCache&) = delete;
    PaintCache& operator=(const PaintCache&) = delete;

    // The symbol `name` tinted in the opaque colour `tint`, read and parsed on first use.
    const Symbol& symbol(const QString& name, const QColor& tint);
    // Reads and parses a symbol without keeping it.
    static Symbol load(const QString& name, const QColor& tint);

    // Draws over `rect` what `draw(painter, target)` paints into `target`: from the image kept
    // under `key` when the painter lands `rect` on whole device pixels, so it is the same picture,
    // else straight onto the painter. The key names everything the picture depends on but its size.
    template <class Draw>
    void draw(QPainter& painter, const QRectF& rect, const QString& key, Draw&& paint) {
        const std::optional<Placement> placement = placementOf(painter, rect);
        if (!placement) {
            paint(painter, rect);
            return;
        }
        const QString sized = key + QLatin1Char(' ') + QString::number(placement->pixels.width()) + QLatin1Char('x') +
                              QString::number(placement->pixels.height()) + QLatin1Char('@') +
                              QString::number(placement->scale) + QLatin1Char('/') + QString::number(painter.opacity());
        const QImage* image = kept(sized);
        if (image == nullptr) {
            QImage fresh = blank(*placement);
            QPainter canvas(&fresh);
            canvas.setRenderHints(painter.renderHints());
            canvas.setFont(painter.font());
            canvas.setOpacity(painter.opacity());
            paint(canvas, QRectF(QPointF(0, 0), rect.size()));
            canvas.end();
            image = &keep(sized, std::move(fresh));
        }
        blit(painter, rect.topLeft(), *image);
    }

    // Makes `cache` the one of the window `window` and everything below it, popups opened from
    // it included.
    static void install(QWidget* window, std::shared_ptr<PaintCache> cache);
    // The cache installed on the nearest window up the parent chain; null when there is none.
    static PaintCache* of(const QWidget* widget);
    // The cache of the widget the painter paints; null when it paints on anything else.
    static PaintCache* of(const QPainter& painter);

    std::size_t size() const { return entries_.size(); }
    std::size_t imageCount() const { return images_.size(); }
    qsizetype imageBytes() const { return imageBytes_; }

private:
    struct Entry {
        QString key;
        Symbol symbol;
    };
    struct Image {
        QString key;
        QImage image;
    };
    struct Placement {
        QSize pixels;
        double scale = 1;
    };
    // Where the image of `rect` goes: whole device pixels under a plain move or an even scale,
    // drawn over what is there; nothing when the picture would come out otherwise.
    static std::optional<Placement> placementOf(const QPainter& painter, const QRectF& rect);
    static QImage blank(const Placement& placement);
    static void blit(QPainter& painter, const QPointF& at, const QImage& image);
    const QImage* kept(const QString& key);
    const QImage& keep(const QString& key, QImage image);

    std::size_t capacity_;
    std::list<Entry> entries_;  // the most recently drawn first
    std::unordered_map<QString, std::list<Entry>::iterator> index_;
    qsizetype imageCapacity_;
    qsizetype imageBytes_ = 0;
    std::list<Image> images_;  // the most recently drawn first
    std::unordered_map<QString, std::list<Image>::iterator> imageIndex_;
};

}  // namespace tamsel
