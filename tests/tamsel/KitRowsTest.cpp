// Key caps, panel command rows and shortcut fields, cards, setting rows, choice menus, the privacy
// line and the open-at-login row.
#include <gtest/gtest.h>

#include "support/ScratchFolder.h"
#include "tamsel/KitTestSupport.h"

#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "TamselUI/ChoiceMenu.h"
#include "TamselUI/ClampedText.h"
#include "TamselUI/KeyCaps.h"
#include "TamselUI/KitButton.h"
#include "TamselUI/LoginItem.h"
#include "TamselUI/OpenAtLoginRow.h"
#include "TamselUI/Palette.h"
#include "TamselUI/PanelActionRow.h"
#include "TamselUI/PanelActionRowStyle.h"
#include "TamselUI/PanelCard.h"
#include "TamselUI/PanelShortcutKeys.h"
#include "TamselUI/PreferencesRows.h"
#include "TamselUI/PreferencesToggleRow.h"
#include "TamselUI/PrivacyLine.h"
#include "TamselUI/SettingRow.h"
#include "TamselUI/SwitchToggle.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TextStyle.h"

#include <QLabel>
#include <QPushButton>

namespace tamsel {
namespace kit_rows_test {
namespace {

using lorvane::test::geometryIn;
using lorvane::test::layOut;
using test::Hosted;
using test::sampleBrand;

// Pins the measures of a row of caps: squares of 20 for single characters, wider caps for words,
// and a gap of 4 between neighbours.
TEST(KeyCaps, OneCharacterCapsAreSquaresAndWordsGrow) {
    Hosted hosted;
    auto* caps = hosted.add(new KeyCaps({QStringLiteral("⌘"), QStringLiteral("K"), QStringLiteral("Return")}));
    layOut(hosted.host, QSize(200, 30));
    const QList<KeyCap*> list = caps->caps();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0]->size(), QSize(20, 20));
    EXPECT_EQ(list[1]->size(), QSize(20, 20));
    // 20 is the side of a square cap and 16 is the inset of 8 that a word gets on both sides.
    EXPECT_GT(list[2]->width(), 20 + 16);
    // QRect::right() is the last column inside the rectangle, hence the extra 1. A cap at 0 that
    // is 20 wide ends at column 19, so with the next one at 24 the gap is 24 - 19 - 1 = 4.
    EXPECT_EQ(list[1]->x() - list[0]->geometry().right() - 1, 4);
    EXPECT_EQ(list[2]->x() - list[1]->geometry().right() - 1, 4);
    EXPECT_EQ(caps->accessibleName(), QStringLiteral("⌘ K Return"));
}

TEST(KeyCaps, NoKeysDrawNothingAndSayNothing) {
    KeyCaps caps({});
    EXPECT_TRUE(caps.caps().isEmpty());
    EXPECT_TRUE(caps.accessibleName().isEmpty());
    // The inset depends on the length of the key: none for an empty or one-character key, which
    // keeps the square, and 8 for anything longer.
    EXPECT_EQ(KeyCap::horizontalInset(QString()), 0);
    EXPECT_EQ(KeyCap::horizontalInset(QStringLiteral("é")), 0);
    EXPECT_EQ(KeyCap::horizontalInset(QStringLiteral("Tab")), 8);
}

// Checks the order of precedence: disabled clears the fill whatever else is set, then hover wins,
// then the suggestion tint. With all three flags set the row is transparent.
TEST(PanelActionRowStyle, HoverWinsOverSuggestionAndDisabledShowsNeither) {
    const TamselBrand brand = sampleBrand();
    // The suggestion tint is the brand colour at 16 percent opacity. It is built with the same
    // kind of call a style would use, because QColor is compared exactly.
    QColor suggested = brand.color;
    suggested.setAlphaF(0.16f);
    const struct {
        bool hovered;
        bool disabled;
        bool suggested;
        QColor expected;
    } cases[] = {
        {false, false, false, Qt::transparent},
        {true, false, false, QColor::fromRgbF(0, 0, 0, 0.08f)},
        {false, false, true, suggested},
        {true, false, true, QColor::fromRgbF(0, 0, 0, 0.08f)},
        {true, true, true, Qt::transparent},
        {false, true, true, Qt::transparent},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PanelActionRowStyle::background(c.hovered, c.disabled, c.suggested, brand,
                                                  ColorScheme::light),
                  c.expected);
    }
}

// A conflict takes precedence over editing for the symbol and the accent, while either of them
// alone is enough for the frame. With both set, the field shows the exclamation mark in the
// warning colour, not the pencil.
TEST(PanelShortcutKeysStyle, EditingAndConflictChooseSymbolAndAccent) {
    const TamselBrand brand = sampleBrand();
    const struct {
        bool editing;
        bool conflict;
        std::optional<QString> symbol;
        QColor accent;
        bool framed;
    } cases[] = {
        {true, false, QStringLiteral("pencil"), brand.accent(ColorScheme::dark), true},
        {true, true, QStringLiteral("exclamationmark.circle"), BrandPalette::warning(ColorScheme::dark), true},
        {false, true, QStringLiteral("exclamationmark.circle"), BrandPalette::warning(ColorScheme::dark), true},
        {false, false, std::nullopt, brand.accent(ColorScheme::dark), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PanelShortcutKeysStyle::symbol(c.editing, c.conflict), c.symbol);
        // The accent is chosen without the editing flag, so editing alone keeps the brand's
        // accent.
        EXPECT_EQ(PanelShortcutKeysStyle::accent(c.conflict, brand, ColorScheme::dark), c.accent);
        EXPECT_EQ(PanelShortcutKeysStyle::isFramed(c.editing, c.conflict), c.framed);
    }
}

TEST(PanelShortcutKeys, APlaceholderReplacesTheCapsAndIsSpoken) {
    int edits = 0;
    // Passes keys and a placeholder together, to show that the placeholder wins.
    PanelShortcutKeys field({QStringLiteral("⌘"), QStringLiteral("K")}, QStringLiteral("Type a shortcut"),
                            sampleBrand(), true, false, false,
                            PanelShortcutKeys::Editor{QStringLiteral("Shortcut"), QStringLiteral("Press to record"),
                                                      QStringLiteral("Record"), [&] { ++edits; }});
    // No caps are made at all, although ⌘ and K were given.
    EXPECT_EQ(field.caps(), nullptr);
    ASSERT_NE(field.placeholderLabel(), nullptr);
    EXPECT_EQ(field.spokenText(), QStringLiteral("Type a shortcut"));
    ASSERT_NE(field.button(), nullptr);
    // The editor's first string names the button and its third becomes the tooltip. The visible
    // placeholder is not used as the name.
    EXPECT_EQ(field.button()->accessibleName(), QStringLiteral("Shortcut"));
    EXPECT_EQ(field.button()->toolTip(), QStringLiteral("Record"));
    // click() runs the handler before it returns, so the count can be read right away.
    field.button()->click();
    EXPECT_EQ(edits, 1);
}

// With no editor argument the field has nothing to press, so the accessible name sits on the field
// itself, with the keys joined by spaces.
TEST(PanelShortcutKeys, WithoutAnEditorItIsNoButton) {
    PanelShortcutKeys field({QStringLiteral("⌥"), QStringLiteral("Space")}, std::nullopt, sampleBrand(),
                            false, true);
    EXPECT_EQ(field.button(), nullptr);
    EXPECT_EQ(field.accessibleName(), QStringLiteral("⌥ Space"));
    EXPECT_NE(field.caps(), nullptr);
}

// Checks how a narrow row shares out its space: the shortcut keeps the width it asks for, and the
// title gives way by wrapping to two lines and ending in an ellipsis.
TEST(PanelActionRow, ReportsItsFourPartsAndKeepsTheShortcutWidth) {
    Hosted hosted;
    auto* shortcut = new PanelShortcutKeys({QStringLiteral("⌘"), QStringLiteral("⇧"), QStringLiteral("K")},
                                           std::nullopt, sampleBrand(), false, false);
    // The empty options leave out the command, which the last two checks depend on.
    auto* row = hosted.add(new PanelActionRow(
        QStringLiteral("A command whose title is long enough to need a second line and then more"),
        QStringLiteral("music.note"), sampleBrand(), {}, shortcut));
    std::map<PanelActionRowPart, QRect> frames;
    // Set before the layout, so the callback hears about it. The map keeps the latest frame of
    // each part if a part is reported more than once.
    row->setOnLayout([&](PanelActionRowPart part, QRect frame) { frames[part] = frame; });
    layOut(hosted.host, QSize(300, 80));
    // Has to come before the lookups below, since operator[] on a map adds an entry for a part
    // that was never reported.
    EXPECT_EQ(frames.size(), 4u);
    EXPECT_EQ(frames[PanelActionRowPart::shortcut], geometryIn(*shortcut, *row));
    EXPECT_EQ(frames[PanelActionRowPart::icon].width(), 20);
    EXPECT_EQ(shortcut->width(), shortcut->sizeHint().width());
    EXPECT_EQ(row->titleText()->lines(row->titleText()->width()).size(), 2);
    EXPECT_TRUE(row->titleText()->lines(row->titleText()->width()).last().endsWith(QStringLiteral("…")));
    // Without a command the row is a plain label that never tints.
    EXPECT_EQ(row->button(), nullptr);
    EXPECT_EQ(row->background(), QColor(Qt::transparent));
}

// Follows one row from its suggested tint at rest to the hover fill, then runs its command. The
// row needs no host for this, and it accepts a null shortcut.
TEST(PanelActionRow, ACommandRowTintsUnderThePointerAndRuns) {
    int runs = 0;
    PanelActionRow::Options options;
    options.perform = [&] { ++runs; };
    options.isSuggested = true;
    options.badge = QStringLiteral("12");
    options.hint = QStringLiteral("Opens the list");
    PanelActionRow row(QStringLiteral("Open"), QStringLiteral("music.note.list"), sampleBrand(), options, nullptr);
    ASSERT_NE(row.button(), nullptr);
    QColor suggested = sampleBrand().color;
    suggested.setAlphaF(0.16f);
    EXPECT_EQ(row.background(), suggested);
    // Sets the hover state directly, so the result does not depend on where the real pointer is.
    row.button()->setHovered(true);
    EXPECT_EQ(row.background(), QColor::fromRgbF(0, 0, 0, 0.08f));
    row.button()->click();
    EXPECT_EQ(runs, 1);
    // The hint is passed on as the description, apart from the button's name.
    EXPECT_EQ(row.button()->accessibleDescription(), QStringLiteral("Opens the list"));
}

// The content starts at 12, 12 although 8 is passed to the card, so the inset belongs to the card
// and not to that argument. The two kinds of card differ here in their fill.
TEST(PanelCard, InsetsItsContentOnAFaintOrGlassFill) {
    Hosted hosted(ColorScheme::dark);
    auto* label = new QLabel(QStringLiteral("Inside"));
    auto* card = hosted.add(new PanelCard(8, {label}));
    auto* glass = hosted.add(new GlassCard(8, {new QLabel(QStringLiteral("Glass"))}));
    layOut(hosted.host, QSize(300, 120));
    EXPECT_EQ(geometryIn(*label, *card).topLeft(), QPoint(12, 12));
    EXPECT_EQ(card->width(), 300);
    EXPECT_EQ(card->fill(), BrandPalette::faintFill(ColorScheme::dark));
    EXPECT_EQ(glass->fill(), systemColor(SystemColor::glassMaterial, ColorScheme::dark));
}

// The title is the part that yields: it is cut to one line so the control can stay at the trailing
// edge with at least 8 between them.
TEST(SettingRow, CutsALongTitleAndKeepsTheControlAtTheTrailingEdge) {
    Hosted hosted;
    auto* small = new QPushButton(QStringLiteral("Go"));
    auto* row = hosted.add(new SettingRow(
        QStringLiteral("A setting title far too long to fit on one line of this narrow row"),
        QStringLiteral("gearshape"), small));
    auto* tall = new QWidget;
    tall->setFixedSize(40, 40);
    auto* second = hosted.add(new SettingRow(QStringLiteral("Short"), QStringLiteral("moon"), tall));
    layOut(hosted.host, QSize(240, 100));
    EXPECT_EQ(row->titleText()->lines(row->titleText()->width()).size(), 1);
    // The last column of a widget is its width minus 1, so equality means the control touches the
    // edge.
    EXPECT_EQ(geometryIn(*small, *row).right(), row->width() - 1);
    EXPECT_GE(geometryIn(*small, *row).left() - geometryIn(*row->titleText(), *row).right() - 1, 8);
    EXPECT_GE(row->height(), 32);
    // The row is at least 32 high but grows with its control, here a widget 40 high.
    EXPECT_GE(second->height(), 40);
    EXPECT_EQ(row->symbol()->color(), systemColor(SystemColor::secondaryLabel, ColorScheme::light));
    // Added after the layout, which is fine because only its colour is read, not its geometry.
    auto* action = hosted.add(new ActionRow(QStringLiteral("Act"), QStringLiteral("power"), Qt::red, nullptr));
    EXPECT_EQ(action->symbol()->color(), QColor(Qt::red));
}

// Checks that rows put the control beside the text at regular type sizes and below it from
// accessibilityTypeScale on.
TEST(PreferencesRows, SideBySideAtRegularSizesAndStackedAtAccessibilitySizes) {
    struct Case {
        double typeScale;
        bool stacked;
    };
    // The third case is the threshold itself and has to stack already. The ratios on either side
    // are about 1.35, still side by side, and about 3.12, well into stacking.
    for (const Case c : {Case{1.0, false}, Case{23.0 / 17.0, false}, Case{accessibilityTypeScale, true}, Case{53.0 / 17.0, true}}) {
        Hosted hosted;
        bool on = false;
        auto* toggle = hosted.add(new PreferencesToggleRow(QStringLiteral("Import my library"), QStringLiteral("Imports information."),
                                                           Binding<bool>{[&] { return on; }, [&](const bool& value) { on = value; }}));
        auto* button = new QPushButton(QStringLiteral("Import now"));
        auto* row = hosted.add(new PreferencesRow(QStringLiteral("Last import"), QStringLiteral("Today"), false, button));
        // The scale changes after the rows were added, so they have to react to a change and not
        // just read the value when they are made.
        EnvironmentHost::change(&hosted.host, [&](Environment& values) { values.typeScale = c.typeScale; });
        // Wrapped text makes the height depend on the width, so the height is asked for at 496. A
        // host without that dependency only has its size hint to offer.
        const int height = hosted.host.hasHeightForWidth() ? hosted.host.heightForWidth(496) : hosted.host.sizeHint().height();
        layOut(hosted.host, QSize(496, height));
        EXPECT_EQ(toggle->isStacked(), c.stacked) << c.typeScale;
        EXPECT_EQ(row->isStacked(), c.stacked) << c.typeScale;
        const QRect title = geometryIn(*row->titleLabel(), *row);
        const QRect note = geometryIn(*row->noteLabel(), *row);
        const QRect control = geometryIn(*button, *row);
        EXPECT_EQ(note.top() - title.bottom() - 1, 4) << c.typeScale;
        EXPECT_EQ(control.right(), row->width() - 1) << "the control keeps the trailing edge";
        if (c.stacked) {
            // Stacked, the control follows 8 below the note, twice the gap between title and note.
            EXPECT_EQ(control.top() - note.bottom() - 1, 8) << c.typeScale;
        } else {
            // Either text can be the longer one, so the gap of 12 is measured from whichever ends
            // further to the right.
            EXPECT_EQ(control.left() - std::max(title.right(), note.right()) - 1 >= 12, true) << c.typeScale;
            // The control is centred on title and note taken together. One pixel of slack allows
            // for halves lost in integer division.
            EXPECT_LE(std::abs(control.center().y() - (title.top() + note.bottom()) / 2), 1) << c.typeScale;
        }
        const QRect switchTitle = geometryIn(*toggle->titleLabel(), *toggle);
        const QRect switchNote = geometryIn(*toggle->noteLabel(), *toggle);
        EXPECT_EQ(switchNote.top() - switchTitle.bottom() - 1, 4) << c.typeScale;
    }
}

// Where a label's text ends, in `ancestor`'s coordinates: a label taller than its lines leaves a
// gap under them that its geometry alone does not show.
int textBottom(const QLabel& label, const QWidget& ancestor) {
    // heightForWidth gives the height the wrapped text needs at the label's width. Subtracting 1
    // gives the last row inside it, as QRect::bottom() does: text that needs 17 from a top of 0
    // ends at 16.
    return geometryIn(label, ancestor).top() + label.heightForWidth(label.width()) - 1;
}

// Guards against title labels taller than their text, which would push the note down by different
// amounts in different kinds of row. The gap is therefore measured from the end of the text and
// not from the label's edge.
TEST(PreferencesRows, ATitleIsAsTallAsItsLinesSoTheNoteFollows4UnderItInEveryKindOfRow) {
    // Titles long enough that a label sized by its own hint would wrap them onto a second line.
    const QString title = QStringLiteral("Send future dislikes to Apple Music");
    const QString note = QStringLiteral("Sends only future likes and dislikes, including their removal.");
    Hosted hosted;
    bool on = false;
    auto* group = hosted.add(new PreferencesGroup(QStringLiteral("Your history on Apple Music")));
    auto* toggle = new PreferencesToggleRow(title, note, Binding<bool>{[&] { return on; }, [&](const bool& value) { on = value; }});
    auto* plain = new PreferencesRow(title, note, false, new QPushButton(QStringLiteral("Import now")));
    // Passes an empty setter, since this test only lays the row out and never flips its switch.
    auto* bare = new PreferencesToggleRow(title, std::nullopt, Binding<bool>{[&] { return on; }, {}});
    // The casts give the braced list a single element type; the rows are of two different classes.
    for (QWidget* row : {static_cast<QWidget*>(toggle), static_cast<QWidget*>(plain), static_cast<QWidget*>(bare)}) group->add(row);
    layOut(hosted.host, QSize(496, hosted.host.heightForWidth(496)));

    // All the titles are held to the line height of the switch row's title font, so a title in
    // another size would fail as well.
    const int line = QFontMetrics(toggle->titleLabel()->font()).height();
    const struct {
        const char* name;
        const QLabel* title;
        const QLabel* note;
        const QWidget* row;
    } rows[] = {{"switch row", toggle->titleLabel(), toggle->noteLabel(), toggle},
                {"plain row", plain->titleLabel(), plain->noteLabel(), plain},
                {"switch row without a note", bare->titleLabel(), nullptr, bare}};
    for (const auto& r : rows) {
        EXPECT_EQ(r.title->height(), line) << r.name << ": one line of title";
        if (r.note != nullptr) {
            EXPECT_EQ(geometryIn(*r.note, *r.row).top() - textBottom(*r.title, *r.row) - 1, 4) << r.name;
        }
    }
    // Compares the two kinds of row with each other. Both sides leave out the usual minus 1, which
    // does not matter for an equality.
    EXPECT_EQ(geometryIn(*toggle->noteLabel(), *toggle).top() - textBottom(*toggle->titleLabel(), *toggle),
              geometryIn(*plain->noteLabel(), *plain).top() - textBottom(*plain->titleLabel(), *plain));
    // The title of a row without a note sits in the middle beside its switch.
    EXPECT_LE(std::abs(geometryIn(*bare->titleLabel(), *bare).center().y() - geometryIn(*bare->toggle(), *bare).center().y()), 1);
    // The same measure one level up, from the group's title to its card.
    EXPECT_EQ(geometryIn(*group->card(), *group).top() - textBottom(*group->titleLabel(), *group) - 1, 8) << "group title to card";
}

// choose() takes a position in the list and not a value: choose(1) picks the second of 1, 2 and 3,
// so 2 is written and the label becomes "Choice 2".
TEST(ChoiceMenu, ChoosingWritesTheValueAndRelabels) {
    int selection = 7;  // not among the options
    ChoiceMenu<int> menu(Binding<int>{[&] { return selection; }, [&](const int& v) { selection = v; }},
                         {1, 2, 3}, [](const int& v) { return QStringLiteral("Choice %1").arg(v); });
    // A value outside the options is still shown, made by the same label function, and is not
    // replaced by a listed one.
    EXPECT_EQ(menu.text(), QStringLiteral("Choice 7"));
    menu.choose(1);
    EXPECT_EQ(selection, 2);
    EXPECT_EQ(menu.text(), QStringLiteral("Choice 2"));
    // The menu's actions stand in the order of the options, so position 1 is the one that was
    // chosen.
    EXPECT_TRUE(menu.menu()->actions()[1]->isChecked());
    EXPECT_FALSE(menu.menu()->actions()[0]->isChecked());
}

// The claim of no internet needs both an offline brand and a network probe that answers false. The
// other combinations tried here fall back to the plain statement about data.
TEST(PrivacyStatement, OnlyAnOfflineProcessWithoutNetworkClaimsNoInternet) {
    int asked = 0;
    // Makes a probe that counts its calls. The answer is copied because it is a parameter that is
    // gone by the time the probe runs, while the counter is shared by reference.
    const auto ask = [&](bool answer) {
        return [&asked, answer] {
            ++asked;
            return answer;
        };
    };
    const PrivacyStatement noData{QStringLiteral("No data collected"), QStringLiteral("hand.raised")};
    EXPECT_EQ(standardPrivacy(sampleBrand(TamselBrand::Connection::online), ask(false)), noData);
    // An online brand settles the matter by itself, so the probe must not have been called.
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(standardPrivacy(sampleBrand(TamselBrand::Connection::offline), ask(true)), noData);
    // The extra parentheses around the expected value keep the commas in its braces from being
    // read as further macro arguments.
    EXPECT_EQ(standardPrivacy(sampleBrand(TamselBrand::Connection::offline), ask(false)),
              (PrivacyStatement{QStringLiteral("No internet, no data collected"), QStringLiteral("network.slash")}));
    // One call for each of the two offline cases, so the probe is not asked twice for one
    // statement.
    EXPECT_EQ(asked, 2);
}

// The width of 200 forces the sentence onto more than two lines, which makes the symbol's place
// visible: level with the top of the text, not centred beside it.
TEST(PrivacyLine, WrapsInThePrivacyGreenWithTheSymbolOnTheFirstLine) {
    Hosted hosted(ColorScheme::dark);
    auto* line = hosted.add(new PrivacyLine(
        QStringLiteral("Your listening history stays on this computer and in your own cloud folder only."),
        QStringLiteral("lock"), textStyleFont(TextStyle::callout)));
    layOut(hosted.host, QSize(200, 120));
    EXPECT_EQ(lorvane::test::geometryIn(*line->symbol(), *line).top(),
              lorvane::test::geometryIn(*line->textLabel(), *line).top());
    EXPECT_GT(line->textLabel()->height(), 2 * QFontMetrics(line->textLabel()->font()).height());
    EXPECT_EQ(line->symbol()->color(), PrivacyGreen::dark());
    // Wrapped lines share this left edge, so they stay clear of the symbol.
    EXPECT_EQ(lorvane::test::geometryIn(*line->textLabel(), *line).left(), 28);
}

// The switch has to show what was really registered, not what was asked for: after a failed
// registration a click leaves it off.
TEST(OpenAtLoginRow, ARefusedRegistrationLeavesTheSwitchOff) {
    lorvane::test::ScratchFolder folder;
    // A plain file takes the place of the folder that the entry would go into, so writing
    // x.desktop beneath it must fail.
    lorvane::test::ScratchFolder::write(folder.path() / "autostart", "a file, not a folder");
    LoginItem item(QString::fromStdString((folder.path() / "autostart" / "x.desktop").string()),
                   QStringLiteral("/bin/true"), QStringLiteral("Lorvane"),
                   lorvane::Log("login", std::make_shared<lorvane::RecordingLogSink>()));
    OpenAtLoginRow row(Qt::green, item);
    EXPECT_EQ(row.symbol()->name(), QStringLiteral("arrow.up.forward.app"));
    EXPECT_EQ(row.toggle()->accessibleName(), QStringLiteral("Open at Login"));
    row.toggle()->click();
    EXPECT_FALSE(row.toggle()->isChecked());
}

// Covers both directions: a click on the row creates the entry, and an entry removed elsewhere
// turns the row off.
TEST(OpenAtLoginRow, FollowsTheItemWhenItChangesElsewhere) {
    lorvane::test::ScratchFolder folder;
    const auto entry = folder.path() / "autostart" / "x.desktop";
    LoginItem item(QString::fromStdString(entry.string()), QStringLiteral("/bin/true"),
                   QStringLiteral("Lorvane"), lorvane::Log("login", nullptr));
    OpenAtLoginRow row(Qt::green, item);
    EXPECT_FALSE(row.toggle()->isChecked());
    row.toggle()->click();
    EXPECT_TRUE(row.toggle()->isChecked());
    EXPECT_TRUE(std::filesystem::exists(entry));
    std::filesystem::remove(entry);
    // The file was deleted behind the item's back, so the item is told to look again. The row then
    // follows without being touched itself.
    item.refresh();
    EXPECT_FALSE(row.toggle()->isChecked());
}

}  // namespace
}  // namespace kit_rows_test
}  // namespace tamsel
