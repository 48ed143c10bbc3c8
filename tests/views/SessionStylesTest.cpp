// The fills, texts, borders and fades of the window's surfaces and button styles per state.
#include <gtest/gtest.h>

#include "Lorvane/views/SessionStyles.h"

namespace lorvane {
namespace session_styles_test {
namespace {

// Shared by the whole file and never changed. Accent expectations are taken from it and not
// written as numbers, so these tests check which state picks which colour, not the colour values
// themselves.
const SessionAccentPalette palette{AppBackground::aurora};

// The accent with only its alpha replaced. The comparisons are exact, alpha included, so a style
// must reach the same stored alpha and not merely a similar look.
QColor accentAt(double opacity) {
    QColor color = palette.color();
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

QColor grey(QRgb rgb, double opacity = 1.0) { return SessionColors::withOpacity(rgb, opacity); }

TEST(SessionStyles, NavigationFill) {
    const struct {
        // Filled by position. The expected fills fit the order enabled, pressed, pointer over,
        // selected, so moving a field of ControlState would silently change the meaning of each
        // case.
        ControlState state;
        QColor fill;
    } cases[] = {
        {{true, false, false, false}, Qt::transparent},
        {{true, false, true, false}, grey(SessionColors::hoverGrey, 0.32)},
        {{true, false, true, true}, accentAt(0.16)},
        {{true, true, true, true}, grey(SessionColors::pressedGrey)},
        {{false, true, true, true}, accentAt(0.16)},
        {{false, true, true, false}, Qt::transparent},
    };
    // Taken together the cases fix an order: pressed wins over selected, and selected over hover.
    // Disabled drops pressed and hover but keeps the selection, so {false, true, true, true} is
    // still the accent at 0.16.
    for (const auto& c : cases) {
        EXPECT_EQ(SessionStyles::navigationFill(c.state, palette), c.fill);
    }
}

// Takes no palette: a selected row is grey, not accented. Unlike in the navigation, disabling a
// row also removes its selected fill.
TEST(SessionStyles, CollectionRowFill) {
    const struct {
        ControlState state;
        QColor fill;
    } cases[] = {
        {{true, false, false, true}, grey(SessionColors::selectionGrey, 0.58)},
        {{true, false, true, false}, grey(SessionColors::hoverGrey, 0.32)},
        {{false, false, true, true}, Qt::transparent},
        {{true, false, false, false}, Qt::transparent},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SessionStyles::collectionRowFill(c.state), c.fill);
    }
}

TEST(SessionStyles, QuietAndPinnedFillsIgnoreThePointerWhileDisabled) {
    EXPECT_EQ(SessionStyles::quietFill({true, true, true, false}), grey(SessionColors::pressedGrey));
    EXPECT_EQ(SessionStyles::quietFill({true, false, true, false}), grey(SessionColors::hoverGrey));
    // Both pointer flags are set, yet the result is the resting fill, which for this style is
    // nothing at all.
    EXPECT_EQ(SessionStyles::quietFill({false, true, true, false}), QColor(Qt::transparent));

    EXPECT_EQ(SessionStyles::pinnedFill({true, false, false, false}), SessionColors::white(0.07));
    EXPECT_EQ(SessionStyles::pinnedFill({true, false, true, false}), SessionColors::white(0.12));
    EXPECT_EQ(SessionStyles::pinnedFill({true, true, true, false}), SessionColors::white(0.16));
    // Here too the resting fill comes back, but a pinned button has a visible one, so the answer
    // is 0.07 and not transparent.
    EXPECT_EQ(SessionStyles::pinnedFill({false, true, true, false}), SessionColors::white(0.07));
}

TEST(SessionStyles, CategoryChips) {
    const struct {
        ControlState state;
        QColor fill;
    } cases[] = {
        {{true, false, false, false}, SessionColors::white(0.05)},
        {{true, false, true, false}, SessionColors::white(0.09)},
        {{true, true, true, false}, SessionColors::white(0.12)},
        {{false, true, true, false}, SessionColors::white(0.05)},
        {{true, false, false, true}, palette.color()},
        {{true, false, true, true}, palette.hoverColor()},
        {{true, true, true, true}, palette.pressedColor()},
        {{false, true, true, true}, palette.color()},
    };
    // An unselected chip climbs in white from 0.05 to 0.09 to 0.12, and a selected one goes
    // through the accent's own three shades. Disabled, each falls back to the first step of its
    // own series.
    for (const auto& c : cases) {
        EXPECT_EQ(SessionStyles::categoryFill(c.state, palette), c.fill);
    }
    EXPECT_EQ(SessionStyles::categoryForeground(true), QColor(SessionColors::ink));
    EXPECT_EQ(SessionStyles::categoryForeground(false), QColor(SessionColors::mutedText));
}

TEST(SessionStyles, ActionButtons) {
    using E = SessionStyles::Emphasis;
    const struct {
        E emphasis;
        ControlState state;
        QColor fill;
    } cases[] = {
        {E::primary, {true, false, false, false}, palette.color()},
        {E::primary, {true, false, true, false}, palette.hoverColor()},
        {E::primary, {true, true, true, false}, palette.pressedColor()},
        {E::primary, {false, true, true, false}, palette.color()},
        {E::secondary, {true, false, false, false}, SessionColors::white(0.07)},
        {E::secondary, {true, false, true, false}, SessionColors::white(0.12)},
        {E::secondary, {true, true, false, false}, SessionColors::white(0.16)},
        {E::secondary, {false, true, true, false}, SessionColors::white(0.07)},
    };
    // The secondary case {true, true, false, false} shows that a press counts without the pointer
    // over the button: it gives 0.16, not the resting 0.07.
    for (const auto& c : cases) {
        EXPECT_EQ(SessionStyles::actionFill(c.emphasis, c.state, palette), c.fill);
    }
    EXPECT_EQ(SessionStyles::actionForeground(E::primary, false), QColor(SessionColors::ink));
    EXPECT_EQ(SessionStyles::actionForeground(E::secondary, false), QColor(SessionColors::brightText));
    // The flag outranks the emphasis: a primary button would have ink text without it.
    EXPECT_EQ(SessionStyles::actionForeground(E::primary, true), QColor(SessionColors::destructiveText));
    EXPECT_EQ(SessionStyles::actionBorder(E::secondary).color, SessionColors::white(0.08));
    // Only the alpha matters, as a border with none is not seen, whatever its colour.
    EXPECT_EQ(SessionStyles::actionBorder(E::primary).color.alpha(), 0);
    // An action button fades to 0.45 where the general opacity fades to 0.4, so the two are not
    // interchangeable.
    EXPECT_EQ(SessionStyles::actionOpacity(false), 0.45);
    EXPECT_EQ(SessionStyles::opacity(false), 0.4);
}

TEST(SessionStyles, FieldOutline) {
    EXPECT_EQ(SessionStyles::fieldOutline(true, false, palette).color, palette.color());
    EXPECT_EQ(SessionStyles::fieldOutline(true, false, palette).width, 2);
    EXPECT_EQ(SessionStyles::fieldOutline(false, true, palette).color, SessionColors::white(0.16));
    EXPECT_EQ(SessionStyles::fieldOutline(false, false, palette).color, SessionColors::white(0.09));
    EXPECT_EQ(SessionStyles::fieldOutline(false, false, palette).width, 1);
}

}  // namespace
}  // namespace session_styles_test
}  // namespace lorvane
