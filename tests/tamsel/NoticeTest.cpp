// Inline notices and notice cards: symbol colours per appearance, wrapping, accessibility shape.
#include <gtest/gtest.h>

#include "tamsel/KitTestSupport.h"

#include "TamselUI/InlineNotice.h"
#include "TamselUI/NoticeCard.h"
#include "TamselUI/Palette.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/SystemColor.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace tamsel {
namespace notice_test {
namespace {

using lorvane::test::geometryIn;
using lorvane::test::layOut;

using test::Hosted;

// Checks how InlineNotice and NoticeCard look and how they present themselves to a screen reader.
// Most tests put a widget in a Hosted, lay the host out at a fixed size so that geometry is
// settled, and then compare symbol names, colours and the gaps between parts. The expected colours
// depend on both the notice kind and the environment's scheme, so a case names the two together.
TEST(InlineNotice, KindChoosesSymbolAndColourPerAppearance) {
    const struct {
        NoticeKind kind;
        ColorScheme scheme;
        const char* symbol;
        QColor color;
    } cases[] = {
        {NoticeKind::warning, ColorScheme::dark, "exclamationmark.triangle",
         systemColor(SystemColor::orange, ColorScheme::dark)},
        {NoticeKind::warning, ColorScheme::light, "exclamationmark.triangle", QColor(184, 80, 0)},
        {NoticeKind::waiting, ColorScheme::dark, "clock", QColor::fromRgbF(1, 1, 1, 0.7f)},
        {NoticeKind::waiting, ColorScheme::light, "clock", QColor::fromRgbF(0, 0, 0, 0.7f)},
        {NoticeKind::info, ColorScheme::light, "info.circle", QColor::fromRgbF(0, 0, 0, 0.7f)},
    };
    for (const auto& c : cases) {
        // A new host for each case means the scheme is in place before the notice joins it; a
        // change of scheme afterwards is tested separately.
        Hosted hosted(c.scheme);
        auto* notice = hosted.add(new InlineNotice(c.kind, QStringLiteral("Sentence.")));
        layOut(hosted.host, QSize(300, 60));
        EXPECT_EQ(notice->symbol()->name(), QString::fromLatin1(c.symbol));
        EXPECT_EQ(notice->symbol()->color(), c.color);
    }
}

TEST(InlineNotice, WarningColourFollowsASchemeChange) {
    Hosted hosted(ColorScheme::dark);
    auto* notice = hosted.add(new InlineNotice(NoticeKind::warning, QStringLiteral("Careful.")));
    layOut(hosted.host, QSize(300, 60));
    // The notice already has its dark colour here, so the light value below can only come from
    // reacting to the change.
    EnvironmentHost::change(&hosted.host, [](Environment& e) { e.colorScheme = ColorScheme::light; });
    EXPECT_EQ(notice->symbol()->color(), QColor(184, 80, 0));
}

TEST(InlineNotice, ALongSentenceWrapsWithTheSymbolOnTheFirstLine) {
    Hosted hosted(ColorScheme::light);
    auto* notice = hosted.add(new InlineNotice(
        NoticeKind::info, QStringLiteral("This sentence is long enough that it has to wrap onto "
                                         "several lines in a narrow strip of the preferences.")));
    // The host gets the height the notice asks for at 260 wide, so the text is not squeezed; 200
    // stands in when the notice reports no height for that width.
    layOut(hosted.host, QSize(260, notice->heightForWidth(260) > 0 ? notice->heightForWidth(260) : 200));
    const QRect text = geometryIn(*notice->textLabel(), *notice);
    const QRect symbol = geometryIn(*notice->symbol(), *notice);
    // Taller than two font lines means the sentence really wrapped onto a third, which makes the
    // top alignment below a real test: a vertically centred symbol would sit lower than the text's
    // top.
    EXPECT_GT(text.height(), 2 * QFontMetrics(notice->textLabel()->font()).height());
    EXPECT_EQ(symbol.top(), text.top());
    EXPECT_EQ(symbol.left(), 12);
    EXPECT_EQ(symbol.width(), 20);
    // QRect::right() is the last pixel inside, hence the extra 1. With the symbol at 12 and 20
    // wide, right() is 31, so the text has to start at 44: 44 - 31 - 1 = 12.
    EXPECT_EQ(text.left() - symbol.right() - 1, 12);
}

TEST(InlineNotice, ReadsAsOneSentenceUnlessItHoldsAControl) {
    InlineNotice plain(NoticeKind::info, QStringLiteral("Synced."));
    EXPECT_EQ(plain.accessibleName(), QStringLiteral("Synced."));
    EXPECT_FALSE(plain.hasTrailing());

    auto* button = new QPushButton(QStringLiteral("Retry"));
    // The notice takes the button as its child, so the button is destroyed with it and needs no
    // delete here.
    InlineNotice withButton(NoticeKind::warning, QStringLiteral("Failed."), button);
    EXPECT_TRUE(withButton.hasTrailing());
    EXPECT_EQ(button->parentWidget(), &withButton);
    EXPECT_NE(button->focusPolicy(), Qt::NoFocus);
    // With a control inside, the notice carries no name of its own, while the button stays
    // reachable by keyboard focus.
    EXPECT_TRUE(withButton.accessibleName().isEmpty());
}

TEST(NoticeCard, WithoutActionsKeepsItsInsetsAndHasNoButtonRow) {
    Hosted hosted(ColorScheme::dark);
    auto* card = hosted.add(new NoticeCard(QStringLiteral("exclamationmark.icloud"),
                                           QStringLiteral("Sync paused"),
                                           QStringLiteral("Sign in to resume.")));
    layOut(hosted.host, QSize(320, 120));
    // Without actions the row is not created at all, so code that uses actionRow() has to allow
    // for null.
    EXPECT_EQ(card->actionRow(), nullptr);
    EXPECT_EQ(geometryIn(*card->symbol(), *card).topLeft(), QPoint(12, 12));
    EXPECT_EQ(card->symbol()->color(), systemColor(SystemColor::orange, ColorScheme::dark));
    EXPECT_EQ(card->titleLabel()->text(), QStringLiteral("Sync paused"));
}

TEST(NoticeCard, ActionsSitInARowBelowTheMessage) {
    Hosted hosted(ColorScheme::light);
    auto* first = new QPushButton(QStringLiteral("Open"));
    auto* second = new QPushButton(QStringLiteral("Later"));
    auto* card = hosted.add(new NoticeCard(QStringLiteral("exclamationmark.triangle"),
                                           QStringLiteral("Title"), QStringLiteral("Message"),
                                           {first, second}));
    layOut(hosted.host, QSize(320, 140));
    ASSERT_NE(card->actionRow(), nullptr);
    // The buttons lie inside the action row, so all positions are taken relative to the card to
    // make them comparable.
    const QRect message = geometryIn(*card->messageLabel(), *card);
    const QRect a = geometryIn(*first, *card);
    const QRect b = geometryIn(*second, *card);
    // QRect::bottom() is also the last pixel inside: a message ending at 59 needs the row to start
    // at 68, since 68 - 59 - 1 = 8. The gap between the buttons is worked out the same way.
    EXPECT_EQ(geometryIn(*card->actionRow(), *card).top() - message.bottom() - 1, 8);
    EXPECT_EQ(b.left() - a.right() - 1, 8);
}

}  // namespace
}  // namespace notice_test
}  // namespace tamsel
