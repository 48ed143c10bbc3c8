// Every symbol name the screens use resolves to a bundled icon that draws in its tint; unknown
// names are refused rather than drawn blank.
#include <gtest/gtest.h>

#include "TamselUI/PaintCache.h"
#include "TamselUI/SymbolCatalog.h"
#include "TamselUI/SymbolPainter.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QWidget>

#include <memory>

namespace tamsel {
namespace symbol_catalog_test {
namespace {

// The system symbol names the application's screens and the kit name, written out apart from the
// catalogue so a name missing there fails here.
const char* const screenSymbols[] = {
    "arrow.down.circle",
    "arrow.triangle.2.circlepath",
    "arrow.turn.up.right",
    "arrow.up.arrow.down",
    "arrow.up.forward.app",
    "arrow.up.right",
    "backward.end.fill",
    "checkmark",
    "checkmark.circle",
    "checkmark.circle.fill",
    "chevron.down",
    "chevron.left",
    "chevron.right",
    "circle",
    "clock",
    "clock.arrow.circlepath",
    "dot.radiowaves.left.and.right",
    "ellipsis",
    "exclamationmark",
    "exclamationmark.circle",
    "exclamationmark.icloud",
    "exclamationmark.triangle",
    "externaldrive",
    "folder",
    "forward.end.fill",
    "gearshape",
    "globe",
    "hand.raised",
    "hand.thumbsdown",
    "hand.thumbsdown.fill",
    "hand.thumbsup",
    "hand.thumbsup.fill",
    "hourglass",
    "house",
    "infinity",
    "info.circle",
    "list.bullet",
    "lock",
    "magnifyingglass",
    "moon",
    "moon.fill",
    "music.magnifyingglass",
    "music.note",
    "music.note.house",
    "music.note.list",
    "network.slash",
    "nosign",
    "pause.fill",
    "pencil",
    "person.crop.circle",
    "person.crop.circle.badge.checkmark",
    "person.crop.circle.badge.exclamationmark",
    "pin",
    "pin.fill",
    "pin.slash",
    "play.circle",
    "play.circle.fill",
    "play.fill",
    "plus",
    "power",
    "questionmark.circle",
    "return",
    "shuffle",
    "sidebar.left",
    "slider.horizontal.3",
    "speaker.slash",
    "square.and.arrow.down",
    "text.line.first.and.arrowtriangle.forward",
    "text.line.last.and.arrowtriangle.forward",
    "wifi.slash",
    "xmark.circle.fill",
};

// Resolving a name only shows that the catalogue lists it. The resource must also exist in the
// bundle and parse as SVG, so a mistyped path and a broken file are each caught. The name check is
// an ASSERT because the lines after it dereference the result.
TEST(SymbolCatalog, EveryScreenSymbolResolvesToALoadableIcon) {
    for (const char* name : screenSymbols) {
        const auto resolved = SymbolCatalog::resolve(name);
        ASSERT_TRUE(resolved.has_value()) << name;
        EXPECT_TRUE(QFile::exists(resolved->resource)) << name << " " << resolved->resource.toStdString();
        QSvgRenderer renderer(resolved->resource);
        EXPECT_TRUE(renderer.isValid()) << name;
    }
}

// The number is returned apart from the picture: "12.circle" resolves to a loadable resource plus
// the inset "12". The cases cover one and two digits.
TEST(SymbolCatalog, NumberedCirclesDrawTheirNumberInACircle) {
    const struct {
        const char* name;
        const char* inset;
    } cases[] = {{"1.circle", "1"}, {"7.circle", "7"}, {"12.circle", "12"}, {"50.circle", "50"}};
    for (const auto& c : cases) {
        const auto resolved = SymbolCatalog::resolve(c.name);
        ASSERT_TRUE(resolved.has_value()) << c.name;
        EXPECT_EQ(resolved->inset, QString::fromLatin1(c.inset));
        EXPECT_TRUE(QSvgRenderer(resolved->resource).isValid());
    }
}

// These are near misses of valid names: a longer ending, the number after the word, three digits,
// no digits, a letter for the number, and the start of a real name. The empty string is refused
// like the rest.
TEST(SymbolCatalog, RefusesNamesItDoesNotKnow) {
    for (const char* name : {"", "hand.thumbsup.filled", "circle.1", "123.circle", ".circle",
                              "a.circle", "gear"}) {
        EXPECT_FALSE(SymbolCatalog::resolve(name).has_value()) << name;
    }
}

// Sorting brings equal names together, so finding no equal neighbours in the sorted list proves
// that no name is listed twice.
TEST(SymbolCatalog, ListsItsNamesInLookupOrder) {
    const auto names = SymbolCatalog::names();
    EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

// Returns how many clearly visible pixels match the tint and writes the number of visible pixels
// in other colours to otherHues. That pointer must not be null, and its earlier value is
// overwritten.
int tintedPixels(const QImage& image, QColor tint, int* otherHues) {
    int tinted = 0;
    *otherHues = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Faint edge pixels are skipped because premultiplied storage loses their colour. At
            // alpha 5 a channel of 30 is stored as 1 and reads back as 51, which would count as
            // another hue.
            if (pixel.alpha() < 128) {
                continue;
            }
            // Each channel may be off by up to 7, which absorbs the rounding left in
            // half-transparent edge pixels.
            if (std::abs(pixel.red() - tint.red()) < 8 && std::abs(pixel.green() - tint.green()) < 8 &&
                std::abs(pixel.blue() - tint.blue()) < 8) {
                ++tinted;
            } else {
                ++*otherHues;
            }
        }
    }
    return tinted;
}

TEST(SymbolPainter, DrawsASymbolInItsTintOnly) {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The block ends the painter before the image's pixels are read.
        QPainter painter(&image);
        SymbolPainter::paint(painter, QRectF(0, 0, 40, 40), QStringLiteral("music.note"), QColor(200, 30, 40), nullptr);
    }
    int otherHues = 0;
    // This call also fills otherHues, so it has to come before the check on it. The floor of 20
    // pixels rules out a blank picture, which would pass the other check by itself.
    EXPECT_GT(tintedPixels(image, QColor(200, 30, 40), &otherHues), 20);
    EXPECT_EQ(otherHues, 0);
}

// One pixel inside the shape tells a filled symbol from an outline. Both play cases probe the same
// point, (16, 20), and expect opposite results, so drawing the outline for the fill name fails,
// and so does the reverse.
TEST(SymbolPainter, AFillSymbolIsFilledAndItsOutlineIsNot) {
    // The middle of each shape: inside the play triangle, inside a pause bar, inside the skip
    // triangle.
    struct Case {
        const char* name;
        QPoint inside;
        bool filled;
    };
    const Case cases[] = {{"play.fill", {16, 20}, true},          {"play", {16, 20}, false},
                          {"pause.fill", {30, 20}, true},         {"backward.end.fill", {26, 20}, true},
                          {"forward.end.fill", {14, 20}, true}};
    for (const Case& c : cases) {
        QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            SymbolPainter::paint(painter, QRectF(0, 0, 40, 40), QString::fromLatin1(c.name), Qt::white, nullptr);
        }
        // Only the alpha is read, since the image starts transparent: a filled shape leaves the
        // point nearly opaque and an outline leaves it nearly clear.
        EXPECT_EQ(qAlpha(image.pixel(c.inside)) > 200, c.filled) << c.name;
    }
}

// The catalogue refuses an unknown name, but the painter still has to leave a visible mark in the
// tint. A blank image cannot pass: its transparent pixels read as black, the tint used here, but
// the alpha limit in tintedPixels leaves them out.
TEST(SymbolPainter, AnUnknownNameStillDrawsSomething) {
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        SymbolPainter::paint(painter, QRectF(0, 0, 24, 24), QStringLiteral("no.such.symbol"), Qt::black, nullptr);
    }
    int otherHues = 0;
    EXPECT_GT(tintedPixels(image, Qt::black, &otherHues), 0);
}

// Paints one symbol on a fresh transparent image. With a null cache nothing kept can be reused, so
// the tests take that result as the reference for a cached drawing.
QImage drawn(const QString& name, const QColor& color, PaintCache* cache, const QRectF& rect = QRectF(2, 3, 30, 30)) {
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    SymbolPainter::paint(painter, rect, name, color, cache);
    return image;
}

// All the cases share one cache, so any property missing from its lookup shows as a mismatch. The
// music.note rows change the hue, then the alpha and size; the others add a non-square rectangle,
// a numbered circle and the picture drawn for an unknown name.
TEST(PaintCache, AKeptSymbolDrawsAsOneReadAfreshInEveryTintAndSize) {
    PaintCache cache;
    // Each symbol twice over, so the second of each is served from the cache: a new tint or size
    // must never get the picture of the previous one.
    const struct {
        const char* name;
        QColor color;
        QRectF rect;
    } cases[] = {{"music.note", QColor(200, 30, 40), QRectF(2, 3, 30, 30)},
                 {"music.note", QColor(30, 40, 200), QRectF(2, 3, 30, 30)},
                 {"music.note", QColor(30, 40, 200, 120), QRectF(0, 0, 16, 16)},
                 {"play.fill", Qt::white, QRectF(4, 4, 24, 20)},
                 {"3.circle", QColor(10, 200, 10), QRectF(0, 0, 40, 40)},
                 {"no.such.symbol", Qt::black, QRectF(1, 1, 20, 20)}};
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            const QString name = QString::fromLatin1(c.name);
            EXPECT_EQ(drawn(name, c.color, &cache, c.rect), drawn(name, c.color, nullptr, c.rect))
                << c.name << " pass " << pass;
        }
    }
}

// Three different symbols pass through a cache of two. If the oldest entry goes first, ellipsis
// pushes out play, and play's return then pushes out pause.fill, which is why pause.fill is the
// one drawn again below.
TEST(PaintCache, HoldsNoMoreThanItsCapacity) {
    PaintCache cache(2);
    for (const char* name : {"play", "pause.fill", "ellipsis", "play"}) {
        drawn(QString::fromLatin1(name), Qt::white, &cache);
    }
    // An exact 2 also fails a cache that empties itself or keeps nothing, which an upper limit
    // alone would let through.
    EXPECT_EQ(cache.size(), 2u);
    // The evicted symbol is read again rather than lost.
    EXPECT_EQ(drawn(QStringLiteral("pause.fill"), Qt::white, &cache),
              drawn(QStringLiteral("pause.fill"), Qt::white, nullptr));
}

// A painting widget finds its window's cache however deep it sits, and from a popup opened over
// the window; a window without one finds none, even beside one that has one.
TEST(PaintCache, IsFoundFromTheWindowItsWidgetsAndPopupsBelongTo) {
    QWidget window;
    auto cache = std::make_shared<PaintCache>();
    PaintCache::install(&window, cache);
    auto* pane = new QWidget(&window);
    auto* row = new QWidget(pane);
    // Qt::Popup makes this widget a window of its own although it has a parent, so
    // QWidget::window() called on popupRow stops here. The lookup has to go on to the parent to
    // reach the cache.
    auto* popup = new QWidget(&window, Qt::Popup);
    auto* popupRow = new QWidget(popup);
    QWidget otherWindow;
    auto* otherRow = new QWidget(&otherWindow);

    for (const QWidget* widget : {static_cast<const QWidget*>(&window), static_cast<const QWidget*>(row),
                                  static_cast<const QWidget*>(popupRow)}) {
        // The expected value is the very object installed, so a lookup that made a new cache for
        // each widget would fail.
        EXPECT_EQ(PaintCache::of(widget), cache.get()) << widget->metaObject()->className();
    }
    EXPECT_EQ(PaintCache::of(otherRow), nullptr);
    // A null widget is valid input and finds no cache.
    EXPECT_EQ(PaintCache::of(nullptr), nullptr);

    // Installing again replaces the window's cache instead of adding a second one.
    auto replacement = std::make_shared<PaintCache>();
    PaintCache::install(&window, replacement);
    // The row was looked up before the replacement, so this also fails if the first answer is
    // remembered for the widget.
    EXPECT_EQ(PaintCache::of(row), replacement.get());
}

}  // namespace
}  // namespace symbol_catalog_test
}  // namespace tamsel
