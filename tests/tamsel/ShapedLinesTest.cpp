// A line drawn from its kept shaping comes out as the painter's drawText draws it, wherever the
// rectangle puts it; text that is not one plain line is left to the painter.
#include <gtest/gtest.h>

#include "TamselUI/ShapedLines.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include <functional>

namespace tamsel {
namespace shaped_lines_test {
namespace {

// Both sides of the comparison are rendered through here, so font, pen, background and direction
// are the same and a difference can only come from how the text was drawn.
QImage drawn(double scale, Qt::LayoutDirection direction, const std::function<void(QPainter&)>& paint) {
    // The size is in device pixels, 240 by 160 at scale 2. With the ratio set before the painter
    // starts, the painter still works in 120 by 80 logical units, so the same rectangles serve
    // every density.
    QImage image(QSize(120, 80) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    // A new QImage has undefined contents, so without the fill two images could differ where no
    // text was drawn.
    image.fill(QColor(42, 44, 49));
    QPainter painter(&image);
    painter.setLayoutDirection(direction);
    QFont font = painter.font();
    // A size in pixels keeps the text independent of the screen's DPI, which matters for cases
    // that overflow their rectangle by a fraction.
    font.setPixelSize(22);
    font.setWeight(QFont::DemiBold);
    painter.setFont(font);
    painter.setPen(QColor(185, 187, 193));
    paint(painter);
    return image;
}

TEST(ShapedLines, DrawsAsDrawText) {
    const struct {
        const char* name;
        QRectF rect;
        // Without AlignAbsolute, Qt swaps left and right under a right-to-left direction:
        // AlignRight then means the left edge, while AlignLeft with AlignAbsolute stays left. The
        // right-to-left cases cover both readings.
        Qt::Alignment alignment;
        QString text;
        // The defaults let a row leave out density and direction; a row that gives a direction
        // must give the scale before it.
        double scale = 1;
        Qt::LayoutDirection direction = Qt::LeftToRight;
    } cases[] = {
        {"initials at the bottom", QRectF(10.8, 10.8, 68.4, 68.4), Qt::AlignLeft | Qt::AlignBottom, "BH"},
        {"at the top", QRectF(4, 4, 100, 60), Qt::AlignLeft | Qt::AlignTop, "Wq"},
        {"centred, between pixels", QRectF(3.3, 5.7, 100, 41.5), Qt::AlignLeft | Qt::AlignVCenter, "AZ"},
        {"double density", QRectF(6.25, 3.5, 50, 50), Qt::AlignLeft | Qt::AlignBottom, "MX", 2},
        {"past its rectangle, clipped", QRectF(5, 5, 14, 12), Qt::AlignLeft | Qt::AlignBottom, "WW"},
        {"a fraction wider than its rectangle, clipped", QRectF(12, 0, 39, 32), Qt::AlignCenter, "Songs"},
        {"a fraction wider, between pixels, double density", QRectF(12.25, 0.5, 39, 31), Qt::AlignCenter, "Songs",
         2},
        {"trailing space", QRectF(5, 5, 100, 50), Qt::AlignLeft | Qt::AlignBottom, "AB "},
        {"right to left, absolute left", QRectF(5, 5, 100, 50), Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignBottom,
         QString::fromUtf8("\u05D0\u05D1"), 1, Qt::RightToLeft},
        {"right to left, trailing is left", QRectF(5, 5, 100, 50), Qt::AlignRight | Qt::AlignBottom, "AB", 1,
         Qt::RightToLeft},
        {"two lines, left to the painter", QRectF(5, 5, 100, 70), Qt::AlignLeft | Qt::AlignBottom, "A\nB"},
        {"centred both ways", QRectF(2, 3, 97, 31), Qt::AlignCenter, "Albums"},
        {"centred, between pixels, double density", QRectF(2.25, 3.5, 96.5, 30.75), Qt::AlignCenter, "Songs", 2},
        {"centred, odd room", QRectF(10, 10, 61, 29), Qt::AlignCenter, "Artists"},
        {"centred, wider than its rectangle, clipped", QRectF(10, 10, 30, 30), Qt::AlignCenter, "Playlists"},
        {"higher than its rectangle, clipped", QRectF(10, 10, 60, 14), Qt::AlignLeft | Qt::AlignVCenter, "Hg"},
        {"higher, between pixels, double density", QRectF(10.25, 10.75, 60, 13.5), Qt::AlignCenter, "Hg", 2},
        {"wider, at the bottom, between pixels", QRectF(4.5, 6.25, 20, 40.5), Qt::AlignLeft | Qt::AlignBottom, "Wide"},
        {"centred, a second time at double density", QRectF(10.5, 10, 61, 29), Qt::AlignCenter, "Artists", 2},
        {"right, left to the painter", QRectF(5, 5, 100, 50), Qt::AlignRight | Qt::AlignBottom, "AB"},
    };
    // One store for every case: the same text in another size, density or direction is kept apart.
    ShapedLines lines;
    // The order of the cases matters because they share one store. "Songs" and "Artists" return at
    // double density after being kept at single density, so a line looked up by text alone would
    // come back in the wrong shape.
    for (const auto& c : cases) {
        const QImage expected =
            drawn(c.scale, c.direction, [&](QPainter& p) { p.drawText(c.rect, int(c.alignment), c.text); });
        // Twice: the second draw comes from the line the first one kept.
        for (int pass = 0; pass < 2; ++pass) {
            const QImage kept =
                drawn(c.scale, c.direction, [&](QPainter& p) { lines.draw(p, c.rect, c.alignment, c.text); });
            // QImage equality compares the pixels without tolerance, so a shift of a fraction of a
            // pixel shows up in the smoothed edges and fails.
            EXPECT_TRUE(kept == expected) << c.name << " pass " << pass;
        }
    }
}

// Ten different strings go through a store bounded at 4. The size is checked after each draw, so
// an overshoot that is trimmed later fails as well.
TEST(ShapedLines, StaysWithinItsBound) {
    ShapedLines lines(4);
    const QImage image = drawn(1, Qt::LeftToRight, [&](QPainter& p) {
        for (int i = 0; i < 10; ++i) {
            lines.draw(p, QRectF(0, 0, 100, 60), Qt::AlignLeft | Qt::AlignBottom, QString::number(i));
            EXPECT_LE(lines.size(), 4u);
        }
    });
    EXPECT_FALSE(image.isNull());
}

}  // namespace
}  // namespace shaped_lines_test
}  // namespace tamsel
