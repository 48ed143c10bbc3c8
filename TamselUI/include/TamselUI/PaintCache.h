// What a window draws over and over, kept so it is worked out once: its symbols read and parsed per
// tint, the images of its small shapes and symbols at the sizes they are drawn, and short lines of
// text shaped once (a placeholder's initials). A bounded store
// that the composition root makes for a window and installs on it, found by walking up the chain.
#pragma once

#include <QColor>
#include <QHashFunctions>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>

#include "TamselUI/ShapedLines.h"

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

    // What a kept image shows, but for its size: what is drawn (a symbol's name, a kind of shape),
    // its colour, and up to two measures of the shape (a corner radius, a stroke width). A value
    // rather than a formatted string, so a lookup on every paint formats no numbers.
    struct ImageKey {
        QString name;
        quint64 color = 0;
        double first = 0;
        double second = 0;
        friend bool operator==(const ImageKey&, const ImageKey&) = default;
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
    void draw(QPainter& painter, const QRectF& rect, const ImageKey& key, Draw&& paint) {
        const std::optional<Placement> placement = placementOf(painter, rect);
        if (!placement) {
            paint(painter, rect);
            return;
        }
        const SizedKey sized{key, placement->pixels, placement->scale, painter.opacity()};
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

    // The short lines of text the window draws again and again, shaped once.
    ShapedLines& lines() { return lines_; }

    std::size_t size() const { return entries_.size(); }
    std::size_t imageCount() const { return images_.size(); }
    qsizetype imageBytes() const { return imageBytes_; }

private:
    struct SymbolKey {
        QString name;
        QRgb tint = 0;
        friend bool operator==(const SymbolKey&, const SymbolKey&) = default;
    };
    struct SymbolKeyHash {
        std::size_t operator()(const SymbolKey& key) const noexcept { return qHashMulti(0, key.name, key.tint); }
    };
    // An image's key with the size, pixel ratio and opacity it was drawn at.
    struct SizedKey {
        ImageKey shape;
        QSize pixels;
        double scale = 1;
        double opacity = 1;
        friend bool operator==(const SizedKey&, const SizedKey&) = default;
    };
    struct SizedKeyHash {
        std::size_t operator()(const SizedKey& key) const noexcept {
            return qHashMulti(0, key.shape.name, key.shape.color, key.shape.first, key.shape.second,
                              key.pixels.width(), key.pixels.height(), key.scale, key.opacity);
        }
    };
    struct Entry {
        SymbolKey key;
        Symbol symbol;
    };
    struct Image {
        SizedKey key;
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
    const QImage* kept(const SizedKey& key);
    const QImage& keep(const SizedKey& key, QImage image);

    std::size_t capacity_;
    std::list<Entry> entries_;  // the most recently drawn first
    std::unordered_map<SymbolKey, std::list<Entry>::iterator, SymbolKeyHash> index_;
    qsizetype imageCapacity_;
    qsizetype imageBytes_ = 0;
    std::list<Image> images_;  // the most recently drawn first
    std::unordered_map<SizedKey, std::list<Image>::iterator, SizedKeyHash> imageIndex_;
    ShapedLines lines_;
};

// Draws one line of text as painter.drawText(rect, alignment, text) does: shaped once where `cache`
// (the window's, or null) keeps it.
void drawLine(QPainter& painter, PaintCache* cache, const QRectF& rect, Qt::Alignment alignment, const QString& text);

}  // namespace tamsel
