// The window's buttons, separator, row surface, field and section pieces as widgets: state
// wiring, sizes, texts and accessibility.
#include <gtest/gtest.h>

#include "support/WidgetRender.h"

#include "Lorvane/views/Announcer.h"
#include "Lorvane/views/FocusedValues.h"
#include "Lorvane/views/NavigationTitles.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionContentSection.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/views/SessionPointingCursor.h"
#include "Lorvane/views/SessionRowSurface.h"
#include "Lorvane/views/SessionSeparator.h"
#include "Lorvane/views/SessionTheme.h"
#include "TamselUI/PaintCache.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace lorvane {
namespace session_widgets_test {
namespace {

// The theme is applied to the parent after the chip exists, so the chip has to take its colours
// from the window it sits in. The steps then change one state at a time on the same chip, and each
// expectation builds on the states set before it.
TEST(SessionButton, FollowsTheThemeAndItsState) {
    QWidget window;
    auto* chip = new SessionButton(QStringLiteral("Albums"), SessionButton::Style::category,
                                   {.selected = true}, &window);
    SessionTheme::apply(&window, AppBackground::jade);
    EXPECT_EQ(chip->fill(), QColor(0x8FCDA1));
    EXPECT_EQ(chip->foreground(), QColor(SessionColors::ink));
    chip->setHovered(true);
    EXPECT_EQ(chip->fill(), QColor(0xA7DDB7));
    chip->setEnabled(false);
    // The hover set above is not withdrawn by the test, so this checks that being disabled
    // outranks it: the fill goes back from 0xA7DDB7 to the resting 0x8FCDA1, and the dimming comes
    // from the content's opacity instead of another fill.
    EXPECT_EQ(chip->fill(), QColor(0x8FCDA1));
    EXPECT_EQ(chip->contentOpacity(), 0.4);
    EXPECT_EQ(chip->cursor().shape(), Qt::ArrowCursor);
    chip->setEnabled(true);
    EXPECT_EQ(chip->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(chip->sizeHint().height(), 32);
}

// No theme is applied here, so 0xF47735 is the fill a button has without SessionTheme::apply. The
// destructive flag shows in the text's colour alone; the fill stays the same, enabled or not.
TEST(SessionButton, ADestructivePrimaryKeepsTheAccentFill) {
    SessionButton button(QStringLiteral("Delete"), SessionButton::Style::action,
                         {.emphasis = SessionStyles::Emphasis::primary, .destructive = true});
    EXPECT_EQ(button.fill(), QColor(0xF47735));
    EXPECT_EQ(button.foreground(), QColor(SessionColors::destructiveText));
    button.setEnabled(false);
    EXPECT_EQ(button.fill(), QColor(0xF47735));
    // The disabled opacity depends on the style: 0.45 for this action button, where the category
    // chip above has 0.4.
    EXPECT_EQ(button.contentOpacity(), 0.45);
    EXPECT_EQ(button.font().weight(), QFont::Medium);
    EXPECT_GE(button.sizeHint().height(), 32);
}

TEST(SessionButton, ATextLinkUnderlinesOnlyWhileHoveredAndEnabled) {
    SessionButton link(QStringLiteral("Show all"), SessionButton::Style::textLink);
    EXPECT_FALSE(link.isUnderlined());
    link.setHovered(true);
    EXPECT_TRUE(link.isUnderlined());
    // Hover is left on, so the underline has to be worked out from both states together. A link
    // that only reacted to hover changes would stay underlined here.
    link.setEnabled(false);
    EXPECT_FALSE(link.isUnderlined());
}

// A button given less width than its title needs (a narrow card at a large text size) ends its
// title in "…" rather than cutting it at its edge, with or without a symbol; at its own width, or
// wider, the title is whole. Assistive technologies always hear the whole title.
TEST(SessionButton, ANarrowedButtonElidesItsTitleButNotItsName) {
    const QString title = QStringLiteral("Connect Apple Music");
    SessionButtonOptions plain;
    SessionButtonOptions withSymbol;
    withSymbol.symbol = QStringLiteral("arrow.clockwise");
    SessionButtonOptions withTrailing;
    withTrailing.trailingSymbol = QStringLiteral("chevron.down");
    for (const SessionButtonOptions& options : {plain, withSymbol, withTrailing}) {
        SessionButton button(title, SessionButton::Style::action, options);
        // Taken before any resizing, as the measure for the widths below and for the last check,
        // that eliding leaves the size hint alone. If the hint followed the shortened title, a
        // layout would have no reason to give the button its full width back.
        const QSize natural = button.sizeHint();
        for (const int extra : {0, 40}) {
            // The button is not shown, and Qt holds back the resize event of a hidden widget, so
            // shownTitle() has to answer from the current width and not from something stored in a
            // resize or paint event.
            button.resize(natural.width() + extra, natural.height());
            EXPECT_EQ(button.shownTitle(), title) << options.symbol.toStdString() << " +" << extra;
        }
        // Half the natural width cannot hold the whole title, whichever symbol takes its share of
        // the room.
        button.resize(natural.width() / 2, natural.height());
        EXPECT_TRUE(button.shownTitle().endsWith(QChar(0x2026))) << button.shownTitle().toStdString();
        // The shortened title is measured in the button's own font and has to be narrower than the
        // whole button; an ellipsis added after cutting to the full width would fail here.
        EXPECT_LT(QFontMetrics(button.font()).horizontalAdvance(button.shownTitle()), natural.width() / 2);
        EXPECT_EQ(button.accessibleName(), title);
        EXPECT_EQ(button.sizeHint(), natural);
    }
}

// The symbols of buttons whose height centres them half a point off the pixel grid come from the
// window's cache as the image of the pixels around them: the same picture as drawn straight.
TEST(SessionButton, ASymbolDrawnFromTheWindowsCacheLooksAsDrawnStraight) {
    const QString title = QStringLiteral("Shuffle");
    SessionButtonOptions before;
    before.symbol = QStringLiteral("shuffle");
    SessionButtonOptions trailing;
    trailing.trailingSymbol = QStringLiteral("chevron.down");
    for (const SessionButtonOptions& options : {before, trailing}) {
        // The middles of these heights lie at 15.5, 16 and 16.5, so a symbol of a whole-numbered
        // height starts on the pixel grid at some of them and half a point off it at the others.
        for (const int height : {31, 32, 33}) {
            // Builds a fresh window, and for the cached run a fresh cache, on each call and drops
            // both on return, so nothing kept in one run can help another. It returns two paints
            // of the same button; the straight run needs only the first.
            const auto drawn = [&](bool cached) {
                QWidget window;
                // Installed on the window before the first paint, so that paint fills the cache
                // and the second can draw from it.
                if (cached) tamsel::PaintCache::install(&window, std::make_shared<tamsel::PaintCache>());
                auto* button = new SessionButton(title, SessionButton::Style::action, options, &window);
                // The width is the natural one, so the title is not elided and the height is all
                // that varies.
                button->setGeometry(0, 0, button->sizeHint().width(), height);
                QImage first = test::render(window, {button->width(), height});
                // The second paint takes the kept image.
                return std::pair{first, test::render(window, {button->width(), height})};
            };
            const QImage straight = drawn(false).first;
            const auto [first, kept] = drawn(true);
            const std::string name = (options.symbol + options.trailingSymbol).toStdString() + " at " + std::to_string(height);
            // An assertion that ends the test, because the loops below read both images at the
            // same coordinates and would run outside the smaller one.
            ASSERT_EQ(first.size(), straight.size()) << name;
            for (const QImage& image : {first, kept}) {
                // The largest difference in any one channel of any pixel. A mean would let a
                // symbol shifted by half a pixel hide among the many pixels that match.
                int largest = 0;
                for (int y = 0; y < image.height(); ++y) {
                    for (int x = 0; x < image.width(); ++x) {
                        const QRgb p = image.pixel(x, y), q = straight.pixel(x, y);
                        largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                            std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
                    }
                }
                // One step out of 255 is allowed for rounding when the kept image is blended; a
                // blurred or displaced edge differs by far more.
                EXPECT_LE(largest, 1) << name;
            }
        }
    }
}

// install() is called once and sets the cursor right away; from then on the cursor has to follow
// the control's enabled state without another call.
TEST(SessionPointingCursor, PointsOnlyWhileEnabled) {
    QWidget control;
    SessionPointingCursor::install(&control);
    EXPECT_EQ(control.cursor().shape(), Qt::PointingHandCursor);
    control.setEnabled(false);
    EXPECT_EQ(control.cursor().shape(), Qt::ArrowCursor);
    control.setEnabled(true);
    EXPECT_EQ(control.cursor().shape(), Qt::PointingHandCursor);
}

TEST(SessionSeparator, IsThinAcrossAndFullAlong) {
    QWidget host;
    auto* layout = new QVBoxLayout(&host);
    // Created without a parent: adding it to the layout hands it to the host, which deletes it.
    auto* horizontal = new SessionSeparator(false, 0.5);
    layout->addWidget(horizontal);
    test::layOut(host, QSize(200, 50));
    EXPECT_EQ(horizontal->lineRect().height(), 0.5);
    // Compared with the separator's own width and not with 200, since the layout's margins take
    // part of the host's width.
    EXPECT_EQ(horizontal->lineRect().width(), horizontal->width());
    SessionSeparator vertical(true, 0.5);
    // A line of 0.5 inside a widget one pixel wide: widgets have whole sizes, so the thickness
    // lives in lineRect() and not in the widget's geometry.
    test::layOut(vertical, QSize(1, 120));
    EXPECT_EQ(vertical.lineRect().width(), 0.5);
    EXPECT_EQ(vertical.lineRect().height(), 120);
}

TEST(SessionRowSurface, ADisabledRowShowsNoSelectionOrHover) {
    SessionRowSurface row(true);
    EXPECT_EQ(row.fill(), SessionColors::withOpacity(SessionColors::selectionGrey, 0.58));
    row.setEnabled(false);
    // The comparison is exact: Qt::transparent is black with zero alpha, so the selection grey
    // merely faded to zero opacity would not equal it.
    EXPECT_EQ(row.fill(), QColor(Qt::transparent));
}

TEST(SessionField, TakesFocusByClickAndShowsTheAccentOutline) {
    QWidget window;
    auto* field = new SessionField(12, &window);
    auto* other = new QLineEdit(&window);
    // Moved below the 32 high field so that the two do not overlap.
    other->move(0, 40);
    SessionTheme::apply(&window, AppBackground::ocean);
    window.show();
    // A widget has focus only while its window is active, so the window is made active before
    // focus moves. The other line edit then takes it, which gives the first outline check a field
    // that is surely unfocused.
    QApplication::setActiveWindow(&window);
    other->setFocus();
    EXPECT_EQ(field->height(), 32);
    EXPECT_EQ(field->outline().width, 1);
    field->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(field->outline().color, QColor(0x68CBD0));
    EXPECT_EQ(field->outline().width, 2);
    // Moving focus away has to bring the thin outline back: its width goes 1, 2, 1 over the test.
    other->setFocus();
    EXPECT_EQ(field->outline().width, 1);
}

// Up and Down in a field on a page that scrolls: the caret goes to the line's ends (Shift choosing
// the text) and the page stays where it was, with the field in view.
TEST(SessionField, UpAndDownMoveTheCaretAndNeverScrollThePageBehind) {
    // The caret starts at 6 in "Winterroad", just after "Winter", and the text is 10 long. Down
    // therefore ends at 10 and Up at 0, and with Shift the part passed over is chosen: 6 to 10 is
    // "road", 0 to 6 is "Winter".
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int cursor;
        const char* chosen;
    };
    const Case cases[] = {
        {"Down", Qt::Key_Down, Qt::NoModifier, 10, ""},
        {"Up", Qt::Key_Up, Qt::NoModifier, 0, ""},
        {"Shift+Down", Qt::Key_Down, Qt::ShiftModifier, 10, "road"},
        {"Shift+Up", Qt::Key_Up, Qt::ShiftModifier, 0, "Winter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QScrollArea page;
        auto* content = new QWidget;
        // Far taller than the 200 high page, so the page has somewhere to scroll; with content
        // that fits, the scroll bar would stay at 0 whatever the field did with the key.
        content->resize(300, 2000);
        auto* field = new SessionField(12, content);
        field->setGeometry(10, 10, 200, 32);
        field->setText(QStringLiteral("Winterroad"));
        page.setWidget(content);
        page.resize(320, 200);
        page.show();
        QApplication::setActiveWindow(&page);
        field->setFocus();
        field->setCursorPosition(6);
        QTest::keyClick(field, c.key, c.modifiers);
        // The bar starts at 0, so the Down cases are the ones in which a key passed on to the page
        // would move it.
        EXPECT_EQ(page.verticalScrollBar()->value(), 0);
        EXPECT_EQ(field->cursorPosition(), c.cursor);
        EXPECT_EQ(field->selectedText().toStdString(), c.chosen);
    }
}

TEST(SessionContentSection, HeaderPiecesShowOnlyWhenGiven) {
    // Without a detail and with an empty callback, the header makes neither piece, and its
    // accessors return null; callers have to check before using them.
    SessionContentSectionHeader bare(QStringLiteral("Recently added"), std::nullopt, {});
    EXPECT_EQ(bare.detailLabel(), nullptr);
    EXPECT_EQ(bare.showAllButton(), nullptr);
    EXPECT_GE(bare.minimumHeight(), 32);

    int opened = 0;
    SessionContentSectionHeader full(QStringLiteral("Your albums"), QStringLiteral("48 albums"),
                                     [&] { ++opened; });
    // Ends the test on null, since the lines below use the pointer.
    ASSERT_NE(full.showAllButton(), nullptr);
    EXPECT_EQ(full.showAllButton()->text(), QStringLiteral("Show all"));
    // The visible text is the same on every section's link, so the accessible name adds the
    // section's title to tell them apart.
    EXPECT_EQ(full.showAllButton()->accessibleName(), QStringLiteral("Show all: Your albums"));
    EXPECT_EQ(full.detailLabel()->text(), QStringLiteral("48 albums"));
    full.showAllButton()->click();
    EXPECT_EQ(opened, 1);
}

TEST(SessionContentSection, ContentSitsByKindBelowItsHeader) {
    // The gap between header and content depends on the kind of content: 8 above a track
    // selection, 16 above cards.
    for (const auto& [kind, gap] : {std::pair{SessionContentMetrics::ContentKind::trackSelection, 8},
                                   std::pair{SessionContentMetrics::ContentKind::cards, 16}}) {
        auto* content = new QLabel(QStringLiteral("content"));
        SessionContentSection section(QStringLiteral("Songs"), std::nullopt, kind, {}, content);
        test::layOut(section, QSize(400, 120));
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1. A header over
        // rows 0 to 31 with content at 40 gives 40 - 31 - 1 = 8.
        EXPECT_EQ(content->y() - section.header()->geometry().bottom() - 1, gap);
    }
    SessionHomeSection home(QStringLiteral("Pinned"), SessionContentMetrics::ContentKind::cards, {},
                            new QLabel(QStringLiteral("cards")));
    // Unlike the bare header in the test above, a home section has its link even when {} is passed
    // in that place.
    EXPECT_NE(home.header()->showAllButton(), nullptr);
}

TEST(SessionContentSection, ALongTitleWrapsAndKeepsItsDistanceFromTheLink) {
    SessionContentSectionHeader header(
        QStringLiteral("A section title long enough that it has to wrap onto another line"),
        QStringLiteral("with a detail"), [] {});
    test::layOut(header, QSize(320, 120));
    // Taller than one line of its own font, which shows that the title did wrap at this width;
    // otherwise the distance below would be checked on a header that was not crowded.
    EXPECT_GT(header.titleLabel()->height(), QFontMetrics(header.titleLabel()->font()).height());
    EXPECT_GE(header.showAllButton()->x() - header.detailLabel()->geometry().right() - 1, 16);
}

TEST(SessionCardCaption, IsAtLeast48High) {
    SessionCardCaption caption({new QLabel(QStringLiteral("One line"))});
    // Asks for a height of 10, well below the minimum, so the caption itself has to insist on 48.
    test::layOut(caption, QSize(160, 10));
    EXPECT_GE(caption.height(), 48);
}

TEST(NavigationTitles, CategoriesAndSections) {
    const struct {
        BrowseCategory category;
        const char* text;
    } categories[] = {{BrowseCategory::all, "All"},         {BrowseCategory::playlists, "Playlists"},
                      {BrowseCategory::artists, "Artists"}, {BrowseCategory::albums, "Albums"},
                      {BrowseCategory::songs, "Songs"},     {BrowseCategory::stations, "Stations"}};
    for (const auto& c : categories) {
        // The enum's type picks the title() overload, here and in the section loop below. Both
        // tables are written by hand, so a new enumerator needs a row of its own to be covered.
        EXPECT_EQ(title(c.category), QString::fromLatin1(c.text));
    }
    const struct {
        SidebarSection section;
        const char* text;
    } sections[] = {{SidebarSection::playlists, "Your playlists"}, {SidebarSection::queue, "Up next"},
                    {SidebarSection::history, "History"},          {SidebarSection::liked, "Liked"},
                    {SidebarSection::disliked, "Disliked"},        {SidebarSection::resting, "Resting"}};
    for (const auto& c : sections) {
        EXPECT_EQ(title(c.section), QString::fromLatin1(c.text));
    }
}

TEST(FocusedValues, TheNearestPublicationToFocusWins) {
    // Declared before the window, so it is destroyed after it: the widgets that published go while
    // the registry still exists.
    FocusedValues registry;
    QWidget window;
    auto* pane = new QWidget(&window);
    auto* field = new QLineEdit(pane);
    auto* elsewhere = new QLineEdit(&window);
    int renames = 0;
    int searches = 0;
    registry.publishCommand(&window, QStringLiteral("focusSearch"), [&] { ++searches; });
    registry.publishCommand(pane, QStringLiteral("renamePlaylist"), [&] { ++renames; });
    registry.publish(field, QStringLiteral("sessionTextInputFocus"), true);

    // A lookup starts at the given widget and goes up through its parents. From the field it
    // reaches the pane's command; from the other line edit it meets just the window, whose
    // "focusSearch" both could reach.
    EXPECT_TRUE(registry.canPerform(QStringLiteral("renamePlaylist"), field));
    EXPECT_FALSE(registry.canPerform(QStringLiteral("renamePlaylist"), elsewhere));
    EXPECT_TRUE(registry.perform(QStringLiteral("focusSearch"), elsewhere));
    EXPECT_EQ(searches, 1);
    EXPECT_EQ(registry.value(QStringLiteral("sessionTextInputFocus"), field), QVariant(true));
    // A value published on one widget is not seen from its sibling's side, and the result is an
    // empty optional, not an invalid QVariant inside a filled one.
    EXPECT_FALSE(registry.value(QStringLiteral("sessionTextInputFocus"), elsewhere).has_value());

    // Deletes the field as well, being the pane's child, so neither pointer may be used from here
    // on. What they published has to go with them, or perform() would run a command whose widget
    // is gone.
    delete pane;
    EXPECT_FALSE(registry.canPerform(QStringLiteral("renamePlaylist"), elsewhere));
    EXPECT_FALSE(registry.perform(QStringLiteral("renamePlaylist"), &window));
    // canPerform() returned true for this command earlier, so the zero also shows that asking does
    // not run it.
    EXPECT_EQ(renames, 0);
}

// Keeps the announced texts in order, so a test can read what was said without any accessibility
// client.
class RecordingAnnouncer final : public Announcer {
public:
    QStringList texts;
    void announce(const QString& text) override { texts.append(text); }
};

TEST(Announcer, AlertsCarryTheText) {
    QWidget source;
    AccessibleAnnouncer announcer(&source);
    announcer.announce(QStringLiteral("Importing albums"));
    // The announcer leaves the text as the source widget's accessible name, replacing whatever
    // name it had.
    EXPECT_EQ(source.accessibleName(), QStringLiteral("Importing albums"));
    RecordingAnnouncer recording;
    Announcer& any = recording;
    any.announce(QStringLiteral("Done"));
    EXPECT_EQ(recording.texts, QStringList{QStringLiteral("Done")});
}

// Sizes hold at the default text size; at three times that size every control grows around its
// text instead of cutting it, and a wrapping section title asks for its one line.
TEST(SessionControls, GrowWithTheirText) {
    const auto enlarged = [](QWidget& widget) {
        QFont font = widget.font();
        // pixelSize() is -1 for a font set in points, and three times that is no valid size, so
        // such fonts get a fixed 39. A font of 15 pixels becomes 45.
        font.setPixelSize(font.pixelSize() > 0 ? font.pixelSize() * 3 : 39);
        widget.setFont(font);
    };
    SessionButton chip("Playlists", SessionButton::Style::category);
    SessionButton action("Load more", SessionButton::Style::action);
    SessionButton link("Try again", SessionButton::Style::textLink);
    SessionField field(12);
    field.setPlaceholderText("Filter this collection");
    const struct {
        const char* name;
        QWidget* control;
    } controls[] = {{"chip", &chip}, {"action", &action}, {"link", &link}, {"field", &field}};
    for (const auto& c : controls) {
        test::layOut(*c.control);
        EXPECT_EQ(c.control->height(), 32) << c.name << " at the default size";
        enlarged(*c.control);
        test::layOut(*c.control);
        EXPECT_GE(c.control->height(), c.control->fontMetrics().height()) << c.name;
        // Together with the check above: the control holds a line of its text and has really left
        // its default height, which a fixed height of 32 would not.
        EXPECT_GT(c.control->height(), 32) << c.name;
    }

    SessionContentSectionHeader header("From your favorites and history", std::nullopt, [] {});
    test::layOut(header, QSize(900, 40));
    // At a width of 10000 the title surely fits one line, so heightForWidth() gives the height of
    // one line to compare with.
    EXPECT_EQ(header.titleLabel()->height(), header.titleLabel()->heightForWidth(10000))
        << "the title stays on one line with room to spare";
}

// A capsule's sides grow with its height, as larger text makes it taller: at the default insets a
// short title at a large size ("All") reaches into the round ends and reads as a capsule without
// sides.
TEST(SessionButton, ACapsulesSidesGrowWithItsHeight) {
    // Each style's default inset belongs to its default height: 12 at 32 for a category, 10 at 28
    // for navigation.
    const struct {
        const char* name;
        SessionButton::Style style;
        int inset;
        int height;
    } cases[] = {{"category", SessionButton::Style::category, 12, 32},
                 {"navigation", SessionButton::Style::navigation, 10, 28}};
    for (const auto& c : cases) {
        for (const double scale : {1.0, 53.0 / 17.0}) {
            SessionButton button("All", c.style);
            QFont font = button.font();
            font.setPointSizeF(QApplication::font().pointSizeF() * scale);
            button.setFont(font);
            test::layOut(button);
            const int title = QFontMetrics(button.font()).horizontalAdvance(QStringLiteral("All"));
            const double side = (button.sizeHint().width() - title) / 2.0;
            // The inset scales with the height but does not fall below its default: a category
            // button 64 high expects 12 × 64 / 32 = 24 on each side, and one 32 high or less
            // expects 12.
            const double expected = std::max(double(c.inset), double(c.inset) * button.height() / c.height);
            EXPECT_NEAR(side, expected, 1.0) << c.name << " at " << scale;
            if (scale > 1) {
                // The expected side is derived from the button's own height, so a button that did
                // not grow at all would pass the check above. This one demands real growth at the
                // large size: more than 18 for a category, more than 15 for navigation.
                EXPECT_GT(side, 1.5 * c.inset) << c.name << " at " << scale;
            }
        }
    }
}

}  // namespace
}  // namespace session_widgets_test
}  // namespace lorvane
