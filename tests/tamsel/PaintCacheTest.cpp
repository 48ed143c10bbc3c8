// Shapes and symbols drawn through a window's kept images come out as drawn afresh, wherever they
// land, and the kept images stay within their bound.
#include <gtest/gtest.h>

#include "TamselUI/PaintCache.h"
#include "TamselUI/RoundedFill.h"
#include "TamselUI/SymbolPainter.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include <functional>
#include <memory>

namespace tamsel {
namespace paint_cache_test {
namespace {

// A widget that paints what it is told, as a button or a field does in its paint event.
class Canvas final : public QWidget {
public:
    explicit Canvas(std::function<void(QPainter&)> paint) : paint_(std::move(paint)) {
        resize(80, 60);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paint_(painter);
    }

private:
    std::function<void(QPainter&)> paint_;
};

QImage rendered(QWidget& widget, double scale) {
    QImage image((widget.size() * scale), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(QColor(30, 32, 36));
    widget.render(&image, {}, {}, QWidget::RenderFlags());
    return image;
}

int largestDifference(const QImage& a, const QImage& b) {
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

TEST(PaintCache, KeptShapesAndSymbolsDrawAsDrawnAfresh) {
    const struct {
        const char* name;
        double scale;
        bool kept;  // whether the shape lands on whole device pixels and so comes from an image
        std::function<void(QPainter&)> paint;
    } cases[] = {
        {"capsule fill", 1, true,
         [](QPainter& p) { fillRounded(p, QRectF(4, 6, 60, 28), capsule, QColor(255, 255, 255, 30)); }},
        {"inner stroke", 1, true,
         [](QPainter& p) { strokeRoundedInside(p, QRectF(4, 6, 60, 28), 8, QColor(200, 120, 40), 1.5); }},
        {"moved painter", 1, true,
         [](QPainter& p) {
             p.translate(3, 5);
             fillRounded(p, QRectF(0, 0, 40, 20), 6, QColor(20, 160, 90));
         }},
        {"faded, smooth hint", 1, true,
         [](QPainter& p) {
             p.setOpacity(0.45);
             p.setRenderHint(QPainter::SmoothPixmapTransform);
             fillRounded(p, QRectF(2, 2, 50, 30), capsule, QColor(240, 240, 245));
         }},
        {"double density", 2, true,
         [](QPainter& p) { fillRounded(p, QRectF(4.5, 6, 33.5, 20), 5, QColor(90, 90, 250)); }},
        {"between pixels", 1, false,
         [](QPainter& p) { fillRounded(p, QRectF(4.5, 6.25, 30, 20), 5, QColor(90, 90, 250)); }},
        {"symbol", 1, true,
         [](QPainter& p) { SymbolPainter::paint(p, QRectF(10, 10, 24, 24), QStringLiteral("play.fill"),
                                                QColor(200, 200, 210), PaintCache::of(p)); }},
        {"symbol with inset", 1, true,
         [](QPainter& p) { SymbolPainter::paint(p, QRectF(10, 10, 30, 30), QStringLiteral("3.circle"),
                                                QColor(10, 200, 10, 160), PaintCache::of(p)); }},
    };
    for (const auto& c : cases) {
        Canvas fresh(c.paint);
        Canvas keeping(c.paint);
        auto cache = std::make_shared<PaintCache>();
        PaintCache::install(&keeping, cache);
        const QImage expected = rendered(fresh, c.scale);
        // Twice: the second draw comes from the image the first one kept.
        for (int pass = 0; pass < 2; ++pass) {
            EXPECT_LE(largestDifference(rendered(keeping, c.scale), expected), 1) << c.name << " pass " << pass;
        }
        EXPECT_EQ(cache->imageCount() > 0, c.kept) << c.name;
    }
}

TEST(PaintCache, KeepsImagesWithinItsBoundNewestFirst) {
    // Room for two 40 × 20 images (3,200 bytes each), not three.
    auto cache = std::make_shared<PaintCache>(16, 7000);
    int drawn = 0;
    QColor color;
    Canvas canvas([&](QPainter& p) {
        PaintCache::of(p)->draw(p, QRectF(0, 0, 40, 20), {color.name()}, [&](QPainter& target, const QRectF& area) {
            ++drawn;
            target.fillRect(area, color);
        });
    });
    PaintCache::install(&canvas, cache);
    for (const QColor next : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        color = next;
        rendered(canvas, 1);
    }
    EXPECT_EQ(cache->imageCount(), 2u);
    EXPECT_LE(cache->imageBytes(), 7000);
    // Blue and green are kept; red went first and is drawn again.
    drawn = 0;
    for (const QColor next : {QColor(Qt::blue), QColor(Qt::green), QColor(Qt::red)}) {
        color = next;
        rendered(canvas, 1);
    }
    EXPECT_EQ(drawn, 1);
}

}  // namespace
}  // namespace paint_cache_test
}  // namespace tamsel
