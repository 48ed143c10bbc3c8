// An empty field without focus draws its placeholder from the kept shaping exactly as QLineEdit
// draws it, whatever its alignment, margins or width; any other field is left to QLineEdit.
#include <gtest/gtest.h>

#include "Lorvane/views/ShapedPlaceholder.h"
#include "TamselUI/PaintCache.h"

#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFrame>

#include <memory>

namespace lorvane {
namespace shaped_placeholder_test {
namespace {

// A line edit that paints as the window's fields do: the kept placeholder where it may.
class KeptField final : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    // Whether the latest paint drew the kept placeholder; the tests read it after rendering to
    // know which path was taken.
    bool drewOwn = false;

protected:
    // Tries the kept placeholder first and falls back to the whole of QLineEdit's painting when
    // paint() returns false. The inner block ends the painter before that, because QLineEdit opens
    // its own and a widget can have just one active painter at a time.
    void paintEvent(QPaintEvent* event) override {
        {
            QPainter painter(this);
            QStyleOptionFrame panel;
            initStyleOption(&panel);
            drewOwn = placeholder_.paint(*this, painter, panel);
        }
        if (!drewOwn) QLineEdit::paintEvent(event);
    }

private:
    // Lives as long as the field, so what one paint prepares is there for the next.
    ShapedPlaceholder placeholder_;
};

// The defaults describe an ordinary field, and a row in the table names just what it varies, up to
// the last member it changes.
struct Case {
    const char* name;
    QString placeholder;
    QSize size{320, 32};
    Qt::Alignment alignment = Qt::AlignLeading | Qt::AlignVCenter;
    QMargins margins{12, 0, 12, 0};
    bool frame = false;
    int pixelSize = 15;
};

// Both the kept field and the plain one go through here, so that any difference between their
// pictures comes from the painting and not from the setup.
void configure(QLineEdit& field, const Case& c) {
    QFont font = field.font();
    font.setPixelSize(c.pixelSize);
    field.setFont(font);
    field.setFrame(c.frame);
    field.setTextMargins(c.margins);
    field.setAlignment(c.alignment);
    field.setPlaceholderText(c.placeholder);
    QPalette palette = field.palette();
    // With a transparent base, the background that rendered() fills in shows through behind both
    // fields' text.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::PlaceholderText, QColor(185, 187, 193));
    field.setPalette(palette);
    field.resize(c.size);
}

// Works without showing the widget. The fill comes first because a new QImage holds undefined
// pixels, which would make two equal drawings compare as different wherever the widget paints
// nothing.
QImage rendered(QWidget& widget) {
    QImage image(widget.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(42, 44, 49));
    widget.render(&image);
    return image;
}

TEST(ShapedPlaceholder, DrawsAsTheLineEditDoes) {
    const Case cases[] = {
        {"the collection filter", QStringLiteral("Filter this collection")},
        {"no margins, a frame", QStringLiteral("Search"), {200, 28}, Qt::AlignLeading | Qt::AlignVCenter, {}, true},
        {"at the top", QStringLiteral("Top"), {200, 40}, Qt::AlignLeft | Qt::AlignTop},
        {"at the bottom", QStringLiteral("Bottom"), {200, 40}, Qt::AlignLeft | Qt::AlignBottom},
        {"elided", QStringLiteral("Search songs, artists and albums in the whole library"), {160, 32}},
        {"right-aligned", QStringLiteral("Right"), {200, 32}, Qt::AlignRight | Qt::AlignVCenter},
        {"centred", QStringLiteral("Centre"), {200, 32}, Qt::AlignCenter},
        {"right to left", QString::fromUtf8("\u05D7\u05D9\u05E4\u05D5\u05E9"), {200, 32}},
        {"a tall glyph", QString::fromUtf8("Search \u0E14\u0E49\u0E19\u0E2B\u0E32"), {220, 24}},
        {"a larger font", QStringLiteral("Search songs"), {300, 36}, Qt::AlignLeading | Qt::AlignVCenter,
         {12, 0, 12, 0}, false, 20},
    };
    QWidget window;
    // Installed once on the window and shared by all the cases, whose fields are its children;
    // entries kept for one case must therefore not be mistaken for another's.
    tamsel::PaintCache::install(&window, std::make_shared<tamsel::PaintCache>());
    for (const Case& c : cases) {
        auto* kept = new KeptField(&window);
        auto* plain = new QLineEdit(&window);
        configure(*kept, c);
        configure(*plain, c);
        const QImage expected = rendered(*plain);
        // Twice: the second paint takes the kept elided text and shaping.
        for (int pass = 0; pass < 2; ++pass) {
            const QImage drawn = rendered(*kept);
            // Without this the comparison below would prove nothing: a field that fell back to
            // QLineEdit matches the plain one by itself.
            EXPECT_TRUE(kept->drewOwn) << c.name;
            // Pixel for pixel, with no tolerance: the kept shaping has to land on the same
            // positions as QLineEdit's own text.
            EXPECT_TRUE(drawn == expected) << c.name << " pass " << pass;
        }
        delete kept;
        delete plain;
    }
}

TEST(ShapedPlaceholder, LeavesEveryOtherFieldToTheLineEdit) {
    const struct {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*change)(QLineEdit&);
    } cases[] = {
        {"text", [](QLineEdit& field) { field.setText(QStringLiteral("abc")); }},
        {"no placeholder", [](QLineEdit& field) { field.setPlaceholderText({}); }},
        {"an input mask", [](QLineEdit& field) { field.setInputMask(QStringLiteral("999")); }},
        {"a clear button", [](QLineEdit& field) { field.setClearButtonEnabled(true); }},
        {"an action", [](QLineEdit& field) { field.addAction(new QAction(&field), QLineEdit::LeadingPosition); }},
    };
    for (const auto& c : cases) {
        KeptField field;
        configure(field, {"", QStringLiteral("Filter")});
        // Applied after the shared setup, so each case differs from a plain placeholder field in
        // one respect.
        c.change(field);
        // The picture is thrown away; rendering is just what makes paintEvent() run and set
        // drewOwn.
        rendered(field);
        EXPECT_FALSE(field.drewOwn) << c.name;
    }
}

}  // namespace
}  // namespace shaped_placeholder_test
}  // namespace lorvane
