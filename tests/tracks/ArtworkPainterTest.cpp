// A square of artwork drawn through the window's cache looks as the one drawn straight onto the
// painter, on the first paint and from the kept image, and never shows what another picture,
// title or font left in the cache.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

#include "Lorvane/tracks/ArtworkPainter.h"
#include "TamselUI/PaintCache.h"

namespace lorvane {
namespace artwork_painter_test {
namespace {

constexpr QSize canvasSize(200, 200);
const QRectF square(20, 24, 156, 156);

// A picture that differs from pixel to pixel, so a shifted or resampled copy shows.
QImage patterned(QSize size, int seed) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) image.setPixel(x, y, qRgb((x * 7 + seed) % 256, (y * 5) % 256, (x ^ y) % 256));
    }
    return image;
}

struct Drawing {
    const QImage* picture = nullptr;
    QString title{};
    ArtworkPainter::Shape shape{};
    QFont font{};
    double scale = 1;
};

// The square over a ground the corners let show through, as a page's background does.
QImage drawn(const Drawing& drawing, tamsel::PaintCache* cache) {
    QImage canvas(canvasSize * drawing.scale, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(drawing.scale);
    canvas.fill(QColor(0x1E, 0x1F, 0x22));
    QPainter painter(&canvas);
    painter.setFont(drawing.font);
    ArtworkPainter::paint(painter, cache, square, drawing.picture, drawing.title, drawing.shape);
    return canvas;
}

// The largest difference of any channel of any pixel: the image goes through the cache in
// premultiplied steps, so an edge pixel may round one step apart.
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

TEST(ArtworkPainter, KeptSquaresLookAsTheOnesDrawnStraight) {
    const QImage cover = patterned({156, 156}, 0);
    const QImage wide = patterned({240, 120}, 3);
    const QImage opaque = patterned({156, 156}, 5).convertToFormat(QImage::Format_RGB32);
    const QImage sharp = patterned({312, 312}, 7);
    QFont font;
    font.setPixelSize(13);
    const struct {
        const char* name;
        Drawing drawing;
    } cases[] = {
        {"a cover on a rounded square", {.picture = &cover, .title = "Album", .font = font}},
        {"a cover without alpha in a circle", {.picture = &opaque, .shape = {.circular = true}, .font = font}},
        {"a cover at twice the pixels on a screen of twice the density",
         {.picture = &sharp, .shape = {.circular = true}, .font = font, .scale = 2}},
        {"a wider cover filling a circle", {.picture = &wide, .shape = {.circular = true}, .font = font}},
        {"an album's cover under its case", {.picture = &cover, .shape = {.albumCase = true}, .font = font}},
        {"an artist's initials in a circle", {.title = "Catalog Artist", .shape = {.circular = true}, .font = font}},
        {"a note for an untitled artist", {.shape = {.circular = true}, .font = font}},
        {"a round placeholder's symbol",
         {.title = "Mix", .shape = {.circular = true, .placeholderSymbol = "music.note.list"}, .font = font}},
        {"a square placeholder's initials", {.title = "Some Album", .font = font}},
    };
    for (const auto& c : cases) {
        const QImage straight = drawn(c.drawing, nullptr);
        tamsel::PaintCache cache;
        EXPECT_LE(largestDifference(drawn(c.drawing, &cache), straight), 1) << c.name << ", first paint";
        EXPECT_LE(largestDifference(drawn(c.drawing, &cache), straight), 1) << c.name << ", from the kept image";
    }
}

TEST(ArtworkPainter, AnotherPictureTitleOrFontIsNotDrawnFromTheKeptImage) {
    const QImage first = patterned({156, 156}, 0);
    QImage changed = first;
    changed.setPixel(80, 80, qRgb(255, 255, 255));
    QFont font;
    font.setPixelSize(13);
    QFont bolder = font;
    bolder.setFamily(QStringLiteral("Monospace"));
    bolder.setItalic(true);
    const ArtworkPainter::Shape circle{.circular = true};
    const struct {
        const char* name;
        Drawing before;
        Drawing after;
    } cases[] = {
        {"a changed picture", {.picture = &first, .shape = circle, .font = font},
         {.picture = &changed, .shape = circle, .font = font}},
        {"other initials", {.title = "Catalog Artist", .shape = circle, .font = font},
         {.title = "Blue Lines", .shape = circle, .font = font}},
        {"another font", {.title = "Catalog Artist", .shape = circle, .font = font},
         {.title = "Catalog Artist", .shape = circle, .font = bolder}},
        {"a symbol instead of the note",
         {.shape = circle, .font = font},
         {.shape = {.circular = true, .placeholderSymbol = "music.note"}, .font = font}},
    };
    for (const auto& c : cases) {
        tamsel::PaintCache cache;
        drawn(c.before, &cache);
        EXPECT_LE(largestDifference(drawn(c.after, &cache), drawn(c.after, nullptr)), 1) << c.name;
    }
}

}  // namespace
}  // namespace artwork_painter_test
}  // namespace lorvane
