// The program's text style: a one-line text that does not fit ends in an ellipsis, in every label
// that draws through the style; text that fits or wraps is drawn as before.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>

#include "Lorvane/views/ElidingTextStyle.h"

namespace lorvane {
namespace eliding_text_style_test {
namespace {

const QChar ellipsis(0x2026);

TEST(ElidingTextStyle, ShortensOnlyAOneLineTextWiderThanItsPlace) {
    const QFont font;
    const QFontMetrics metrics(font);
    const QString title = QStringLiteral("Identifying artists");
    // The widths a label asks for its text.
    const int whole = metrics.size(Qt::TextSingleLine, title).width();
    struct Case {
        const char* name;
        QString text;
        int flags;
        int width;
        bool elided;
    } cases[] = {
        {"fits", title, Qt::AlignLeft, whole, false},
        {"one point short", title, Qt::AlignLeft, whole - 1, true},
        {"half the width", title, Qt::AlignRight, whole / 2, true},
        {"wraps", title, Qt::AlignLeft | Qt::TextWordWrap, whole / 2, false},
        {"two lines", QStringLiteral("Running for\n4m 12s"), Qt::AlignLeft, 10, false},
        // "&&" draws one "&": the text fits at the width of what is drawn.
        {"mnemonic", QStringLiteral("Rock && Roll"), Qt::TextShowMnemonic,
         metrics.size(Qt::TextSingleLine, QStringLiteral("Rock & Roll")).width(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = ElidingTextStyle::shownText(c.text, c.flags, metrics, c.width);
        if (!c.elided) {
            EXPECT_EQ(shown, c.text);
            continue;
        }
        EXPECT_TRUE(shown.endsWith(ellipsis)) << shown.toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shown), c.width);
        EXPECT_TRUE(c.text.startsWith(shown.chopped(1))) << shown.toStdString();
    }
}

QImage rendered(QLabel& label) {
    QImage image(label.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    label.render(&image);
    return image;
}

TEST(ElidingTextStyle, ALabelTooNarrowForItsTextDrawsTheShortenedTextAndKeepsTheWholeOne) {
    ElidingTextStyle style;
    const QString text = QStringLiteral("Local playlist");
    QLabel label(text);
    label.setStyle(&style);
    label.resize(label.sizeHint().width() / 2, label.sizeHint().height());
    QLabel expected(ElidingTextStyle::shownText(text, Qt::AlignLeft, label.fontMetrics(), label.contentsRect().width()));
    expected.resize(label.size());

    EXPECT_TRUE(expected.text().endsWith(ellipsis));
    EXPECT_EQ(rendered(label), rendered(expected));
    EXPECT_EQ(label.text(), text);

    // At its whole width it draws what any label draws.
    label.resize(label.sizeHint());
    QLabel plain(text);
    plain.resize(label.size());
    EXPECT_EQ(rendered(label), rendered(plain));
}

}  // namespace
}  // namespace eliding_text_style_test
}  // namespace lorvane
