// The welcome screens: permission rows, the one-page layout, step rows and details, and the
// step-by-step layout with its progress dots, buttons and height report.
#include <gtest/gtest.h>

#include "support/ScratchFolder.h"
#include "tamsel/KitTestSupport.h"

#include "TamselUI/KitPushButton.h"
#include "TamselUI/LoginItem.h"
#include "TamselUI/Palette.h"
#include "TamselUI/PermissionRow.h"
#include "TamselUI/PreferencesToggleRow.h"
#include "TamselUI/SwitchToggle.h"
#include "TamselUI/SymbolView.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/WelcomeLayout.h"
#include "TamselUI/WelcomeStepRow.h"
#include "TamselUI/WelcomeStepsLayout.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace tamsel {
namespace welcome_test {
namespace {

using lorvane::test::geometryIn;
using lorvane::test::layOut;
using test::Hosted;
using test::sampleBrand;

// Builds the welcome widgets and compares their symbols, colours, positions and button effects
// with fixed expectations. Tests that measure geometry put the widgets in a Hosted window and call
// layOut first, and those that press Return also make that window active. Actions are callbacks
// from the test, so a counter shows whether one ran. stepParts supplies the step-by-step layout
// with common values, and LoginFixture keeps the login entry in a scratch folder.
TEST(PermissionRow, ShowsTheNumberAndButtonUntilGranted) {
    PermissionRow missing(2, false, true, QStringLiteral("Notifications"), QStringLiteral("To tell you."),
                          QStringLiteral("Allow"), Qt::blue, [] {});
    // The row's number forms the symbol name, so 2 gives 2.circle until the permission is granted
    // and the tick takes its place.
    EXPECT_EQ(missing.symbol()->name(), QStringLiteral("2.circle"));
    EXPECT_EQ(missing.symbol()->color(), QColor(Qt::blue));
    EXPECT_EQ(missing.symbol()->accessibleName(), QStringLiteral("Not allowed yet"));
    ASSERT_NE(missing.button(), nullptr);
    EXPECT_EQ(missing.optionalLabel()->text(), QStringLiteral("Optional"));

    // Differs from the row above just in the second argument: granting swaps the symbol and its
    // colour and removes the button, while the Optional label stays.
    PermissionRow granted(2, true, true, QStringLiteral("Notifications"), QStringLiteral("To tell you."),
                          QStringLiteral("Allow"), Qt::blue, [] {});
    EXPECT_EQ(granted.symbol()->name(), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(granted.symbol()->color(), systemColor(SystemColor::green, ColorScheme::light));
    EXPECT_EQ(granted.symbol()->accessibleName(), QStringLiteral("Allowed"));
    EXPECT_EQ(granted.button(), nullptr);
    EXPECT_NE(granted.optionalLabel(), nullptr);
}

// The order of the members matters: entry is built from folder and login from entry, and C++
// initialises members in the order they are declared. With the entry in a scratch folder, the
// user's own autostart files are left alone.
struct LoginFixture : ::testing::Test {
    lorvane::test::ScratchFolder folder;
    std::filesystem::path entry = folder.path() / "autostart" / "x.desktop";
    LoginItem login{QString::fromStdString(entry.string()), QStringLiteral("/bin/true"),
                    QStringLiteral("Lorvane"), lorvane::Log("login", nullptr)};
};

TEST_F(LoginFixture, WelcomeLayoutStacksItsBlocks24ApartAndStartsOnReturn) {
    int starts = 0;
    Hosted hosted;
    auto* layout = hosted.add(new WelcomeLayout(
        sampleBrand(), QStringLiteral("Welcome"),
        QStringLiteral("A subtitle long enough to wrap onto a second line at the welcome screen's width."),
        QStringLiteral("Stays here"), QStringLiteral("lock"), [&] { ++starts; }, nullptr,
        {new PermissionRow(1, false, false, QStringLiteral("Music"), QStringLiteral("To play."),
                           QStringLiteral("Allow"), Qt::red, [] {})},
        login));
    // Registered elsewhere before the screen shows: the switch reads on.
    lorvane::test::ScratchFolder::write(entry, "[Desktop Entry]\n");
    layOut(hosted.host);
    EXPECT_EQ(layout->width(), 480);
    EXPECT_TRUE(layout->loginSwitch()->isChecked());
    const QList<QWidget*> blocks = layout->blocks();
    ASSERT_EQ(blocks.size(), 5);
    EXPECT_EQ(blocks[0]->size(), QSize(88, 88));
    for (int i = 1; i < blocks.size(); ++i) {
        // QRect::bottom is y plus height minus one, hence the extra 1: a block at 0 of height 88
        // has bottom 87, and with the next at 112 the gap is 112 - 87 - 1 = 24.
        EXPECT_EQ(blocks[i]->y() - blocks[i - 1]->geometry().bottom() - 1, 24) << i;
    }
    // Taller than one line of its font means that the subtitle wrapped instead of being cut off at
    // the layout's width.
    EXPECT_GT(layout->subtitleLabel()->height(), QFontMetrics(layout->subtitleLabel()->font()).height());
    // Qt gives keyboard focus and window shortcuts to the active window, so this goes before the
    // key press.
    QApplication::setActiveWindow(&hosted.host);
    QTest::keyClick(layout->startButton(), Qt::Key_Return);
    EXPECT_EQ(starts, 1);
}

TEST(WelcomeStepRow, StateChoosesSymbolColourCelebrationAndButton) {
    const struct {
        WelcomeStepState state;
        const char* symbol;
        QColor color;
        bool celebration;
        bool button;
    } cases[] = {
        {WelcomeStepState::todo, "circle", BrandPalette::mutedText(ColorScheme::dark), false, true},
        {WelcomeStepState::done, "checkmark.circle.fill", PrivacyGreen::dark(), true, false},
        {WelcomeStepState::attention, "exclamationmark.triangle",
         systemColor(SystemColor::orange, ColorScheme::dark), false, true},
    };
    for (const auto& c : cases) {
        Hosted hosted(ColorScheme::dark);
        auto* row = hosted.add(new WelcomeStepRow(c.state, sampleBrand(), QStringLiteral("Done!"),
                                                  WelcomeStepsButton{QStringLiteral("Do it"), false, [] {}},
                                                  new QLabel(QStringLiteral("Detail"))));
        EXPECT_EQ(row->symbol()->name(), QString::fromLatin1(c.symbol));
        EXPECT_EQ(row->symbol()->color(), c.color);
        EXPECT_EQ(row->celebration() != nullptr, c.celebration);
        EXPECT_EQ(row->button() != nullptr, c.button);
    }
}

TEST(WelcomeStepRow, DetailTextLinesUpWithTheRowsText) {
    Hosted hosted;
    auto* rowText = new QLabel(QStringLiteral("Row text"));
    auto* row = hosted.add(new WelcomeStepRow(WelcomeStepState::todo, sampleBrand(), std::nullopt,
                                              WelcomeStepsButton{QStringLiteral("Go"), true, [] {}}, rowText));
    auto* detailText = new QLabel(QStringLiteral("Detail text"));
    auto* detail = hosted.add(new WelcomeStepDetail(4, {detailText}));
    layOut(hosted.host, QSize(400, 200));
    // The two texts sit in separate widgets, so their left edges are compared in the host's
    // coordinates. The symbol's top is taken within its own row instead.
    EXPECT_EQ(geometryIn(*rowText, hosted.host).left(), geometryIn(*detailText, hosted.host).left());
    EXPECT_EQ(geometryIn(*row->symbol(), *row).top(), 12);
    EXPECT_FALSE(row->button()->isEnabled());
    (void)detail;
}

// Takes the step, counted from 1, and the number of steps. There is at least one dot, so (1, 0)
// gives one marked dot, and a step past the end marks none, so (3, 1) gives one unmarked dot.
TEST(WelcomeStepsLayout, ProgressDotsMarkTheStepShown) {
    EXPECT_EQ(WelcomeStepsLayout::progressDots(2, 3), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(WelcomeStepsLayout::progressDots(1, 0), (std::vector<bool>{true}));
    EXPECT_EQ(WelcomeStepsLayout::progressDots(1, 1), (std::vector<bool>{true}));
    EXPECT_EQ(WelcomeStepsLayout::progressDots(3, 1), (std::vector<bool>{false}));
}

// A height of zero counts as not known yet, so the result stays empty. With both heights known,
// 112 is added to their sum: 300 + 100 + 112 = 512, the same 80 + 32 as in the report test below.
TEST(WelcomeStepsLayout, NothingIsReportedUntilBothBlocksHaveAHeight) {
    EXPECT_FALSE(WelcomeStepsLayout::requiredHeight(0, 0).has_value());
    EXPECT_FALSE(WelcomeStepsLayout::requiredHeight(300, 0).has_value());
    EXPECT_EQ(WelcomeStepsLayout::requiredHeight(300, 100), 512.0);
}

// primaryRuns is captured as a pointer, so the counter has to outlive the layout. The login
// binding reads false and drops what is written, so no login entry is involved. Skip and back are
// not set, which is why the report test expects null for those buttons.
WelcomeStepsLayout::Parts stepParts(int* primaryRuns, bool primaryDisabled = false) {
    WelcomeStepsLayout::Parts parts;
    parts.brand = sampleBrand();
    parts.title = QStringLiteral("Set up Lorvane");
    parts.lead = QStringLiteral("A few steps and you are listening.");
    parts.step = 2;
    parts.stepCount = 3;
    parts.stepLabel = QStringLiteral("Step 2 of 3");
    parts.stepTitle = QStringLiteral("Connect your music");
    parts.privacy = QStringLiteral("Nothing leaves this computer");
    parts.privacySymbol = QStringLiteral("lock");
    parts.opensAtLogin = Binding<bool>{[] { return false; }, [](const bool&) {}};
    parts.primary = WelcomeStepsButton{QStringLiteral("Continue"), primaryDisabled, [primaryRuns] { ++*primaryRuns; }};
    return parts;
}

TEST(WelcomeStepsLayout, ReportsTheHeightItNeedsToItsWindow) {
    int runs = 0;
    // Declared before hosted and so destroyed after it, because the report callback holds a
    // reference to this vector.
    std::vector<QSizeF> reports;
    Hosted hosted;
    // Set before the layout is added, so that its first report is not missed.
    EnvironmentHost::change(&hosted.host, [&](Environment& e) {
        e.fixedWindowSizeReport = [&](QSizeF size) { reports.push_back(size); };
    });
    auto* label = new QLabel(QStringLiteral("Card content"));
    auto* layout = hosted.add(new WelcomeStepsLayout(stepParts(&runs), label));
    layOut(hosted.host, QSize(560, 700));
    layout->measure();
    ASSERT_FALSE(reports.empty());
    const double footer = layout->footer()->sizeHint().height();
    const double main = layout->mainBlock()->sizeHint().height();
    EXPECT_EQ(reports.back(), QSizeF(560, main + 80 + 32 + footer));
    // Marks where the old reports end: the one at before - 1 is the last from before the text
    // grew.
    const std::size_t before = reports.size();
    label->setText(QStringLiteral("Card content\nthat grew\nby two lines"));
    lorvane::test::settle();
    ASSERT_GT(reports.size(), before);
    EXPECT_GT(reports.back().height(), reports[before - 1].height());
    EXPECT_EQ(layout->width(), 560);
    EXPECT_EQ(layout->skipButton(), nullptr);
    EXPECT_EQ(layout->backButton(), nullptr);
    EXPECT_TRUE(layout->primaryButton()->isProminent());
}

TEST(WelcomeStepsLayout, ReturnRunsThePrimaryActionUnlessItIsDisabled) {
    for (const bool disabled : {false, true}) {
        int runs = 0;
        Hosted hosted;
        auto* layout = hosted.add(new WelcomeStepsLayout(stepParts(&runs, disabled), new QLabel(QStringLiteral("x"))));
        layOut(hosted.host, QSize(560, 700));
        QApplication::setActiveWindow(&hosted.host);
        // Pressed on the login row and not on the primary button, since Return has to work while
        // another control takes the key.
        QTest::keyClick(layout->loginRow(), Qt::Key_Return);
        EXPECT_EQ(runs, disabled ? 0 : 1);
    }
}

// The label is black or white, whichever stands out from the brand: (255, 250, 200) gives black
// and (20, 40, 120) gives white. Disabling fades the fill to half alpha and leaves the label
// white.
TEST(WelcomeButton, TheProminentLabelContrastsWithTheBrand) {
    TamselBrand pale = sampleBrand();
    pale.color = QColor(255, 250, 200);
    WelcomeButton light(WelcomeStepsButton{QStringLiteral("Go"), false, [] {}}, pale, true);
    EXPECT_EQ(light.labelColor(), QColor(Qt::black));
    TamselBrand dark = sampleBrand();
    dark.color = QColor(20, 40, 120);
    WelcomeButton deep(WelcomeStepsButton{QStringLiteral("Go"), true, [] {}}, dark, true);
    EXPECT_EQ(deep.labelColor(), QColor(Qt::white));
    EXPECT_FALSE(deep.isEnabled());
    EXPECT_NEAR(deep.fillColor().alphaF(), 0.5, 0.01);
}

}  // namespace
}  // namespace welcome_test
}  // namespace tamsel
