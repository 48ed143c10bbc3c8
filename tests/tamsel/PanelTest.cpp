// The menu panel: dot colours, backdrop and tint by dot kind, the switch, the footer buttons and
// shortcuts, the version line, and the update card from the host's source or the sample.
#include <gtest/gtest.h>

#include "support/ScratchFolder.h"
#include "tamsel/KitTestSupport.h"

#include "TamselUI/ClampedText.h"
#include "TamselUI/KitPushButton.h"
#include "TamselUI/LoginItem.h"
#include "TamselUI/Palette.h"
#include "TamselUI/PanelFooterButton.h"
#include "TamselUI/PanelStatus.h"
#include "TamselUI/SwitchToggle.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TamselPanel.h"
#include "TamselUI/UpdateCard.h"

#include <QLabel>
#include <QTest>

namespace tamsel {
namespace panel_test {
namespace {

using lorvane::test::layOut;
using test::Hosted;
using test::sampleBrand;

// Checks the menu panel from its dot colours to its update card. The fixture supplies a panel's
// Parts and Host, whose callbacks write back into the fixture's own fields, so a test acts on a
// widget and then reads a counter, the on flag or the list of focus reports. Panels that depend on
// the environment, on being shown or on focus live in a Hosted; the others are built alone. What a
// panel offers depends on whether its dot is a status or a plain colour.
TEST(PanelStatus, ColoursPerAppearance) {
    const struct {
        PanelStatus status;
        QColor light;
        QColor dark;
    } cases[] = {
        {PanelStatus::working, QColor::fromRgbF(0.09f, 0.44f, 0.18f), QColor::fromRgbF(0.19f, 0.82f, 0.35f)},
        {PanelStatus::off, QColor::fromRgbF(0, 0, 0, 0.7f), QColor::fromRgbF(1, 1, 1, 0.7f)},
        {PanelStatus::attention, QColor(184, 80, 0), systemColor(SystemColor::orange, ColorScheme::dark)},
        {PanelStatus::recording, systemColor(SystemColor::red, ColorScheme::light),
         systemColor(SystemColor::red, ColorScheme::dark)},
    };
    // The table must grow with allPanelStatuses: a status added there without a row here stops the
    // test instead of going unchecked.
    ASSERT_EQ(std::size(cases), allPanelStatuses.size());
    for (const auto& c : cases) {
        EXPECT_EQ(panelStatusColor(c.status, ColorScheme::light), c.light);
        EXPECT_EQ(panelStatusColor(c.status, ColorScheme::dark), c.dark);
    }
}

// The callbacks made here capture this, and the host holds the address of login, so a panel must
// not outlive the fixture. Panels made inside a test body meet this, as they go before the fixture
// does.
struct PanelFixture : ::testing::Test {
    lorvane::test::ScratchFolder folder;
    // Its path comes from folder, which therefore has to be declared first. No entry exists there
    // at the start, so the login item begins off unless a test writes the file.
    LoginItem login{QString::fromStdString((folder.path() / "autostart" / "x.desktop").string()),
                    QStringLiteral("/bin/true"), QStringLiteral("Lorvane"), lorvane::Log("login", nullptr)};
    bool on = true;
    int guides = 0;
    int preferences = 0;
    int quits = 0;
    std::vector<bool> focusReports;

    TamselPanel::Parts parts(TamselPanel::Dot dot) {
        TamselPanel::Parts p;
        p.brand = sampleBrand();
        p.status = QStringLiteral("Listening for changes");
        p.dot = dot;
        // The switch has no state of its own to trust: it reads and writes the fixture's on
        // through this pair, so a test can set on before building the panel or read it after a
        // click.
        p.isOn = Binding<bool>{[this] { return on; }, [this](const bool& v) { on = v; }};
        p.privacy = QStringLiteral("Nothing leaves this computer");
        p.privacySymbol = QStringLiteral("lock");
        p.showGuide = [this] { ++guides; };
        p.showPreferences = [this] { ++preferences; };
        p.preferencesFocusChanged = [this](bool focused) { focusReports.push_back(focused); };
        return p;
    }
    TamselPanel::Host host(QStringList arguments = {}) {
        return TamselPanel::Host{&login, std::move(arguments), QStringLiteral("0.1.0"), [this] { ++quits; }};
    }
};

TEST_F(PanelFixture, AStatusDotPanelHasTheBackdropTintAndAllButtons) {
    Hosted hosted(ColorScheme::dark);
    auto* panel = hosted.add(new TamselPanel(parts(PanelStatus::working), host(), nullptr));
    layOut(hosted.host);
    EXPECT_EQ(panel->width(), 368);
    EXPECT_TRUE(panel->hasBackdrop());
    // The tint is the brand's accent for the host's scheme, so a panel that ignored the
    // environment and used the light accent would fail here.
    EXPECT_EQ(panel->tint(), sampleBrand().accent(ColorScheme::dark));
    EXPECT_EQ(panel->dotColor(), QColor::fromRgbF(0.19f, 0.82f, 0.35f));
    ASSERT_NE(panel->preferencesButton(), nullptr);
    EXPECT_EQ(panel->preferencesButton()->accessibleName(), QStringLiteral("Preferences"));
    EXPECT_EQ(panel->guideButton()->symbol(), QStringLiteral("questionmark.circle"));
    EXPECT_EQ(panel->quitButton()->symbol(), QStringLiteral("power"));
    EXPECT_EQ(panel->versionLabel()->text(), QStringLiteral("Dunmerrow (0.1.0)"));
    EXPECT_EQ(panel->headerSwitch()->toolTip(), QStringLiteral("Turn off"));
}

TEST_F(PanelFixture, AColourDotPanelHasNoBackdropNoTintAndNoPreferences) {
    // A plain colour in place of a status selects the other kind of panel. The two flags set to
    // false below do not take effect for it: the switch stays enabled and the login item is still
    // re-read.
    TamselPanel::Parts p = parts(QColor(Qt::magenta));
    p.isSwitchEnabled = false;
    p.refreshLoginItemOnAppear = false;
    Hosted hosted;
    auto* panel = hosted.add(new TamselPanel(p, host(), nullptr));
    EXPECT_FALSE(panel->hasBackdrop());
    EXPECT_FALSE(panel->tint().has_value());
    EXPECT_EQ(panel->preferencesButton(), nullptr);
    EXPECT_EQ(panel->dotColor(), QColor(Qt::magenta));
    EXPECT_TRUE(panel->headerSwitch()->isEnabled());
    // It re-reads the login item whenever it is shown.
    lorvane::test::ScratchFolder::write(folder.path() / "autostart" / "x.desktop", "[Desktop Entry]\n");
    // The file was written after the login item was built, so enabled() can turn true only if
    // showing the panel refreshes it. The entry has no Hidden line, which counts as on.
    layOut(hosted.host);
    EXPECT_TRUE(login.enabled());
}

TEST_F(PanelFixture, ADisabledSwitchStillExplainsItsState) {
    TamselPanel::Parts p = parts(PanelStatus::off);
    p.isSwitchEnabled = false;
    on = false;
    TamselPanel panel(p, host(), nullptr);
    EXPECT_FALSE(panel.headerSwitch()->isEnabled());
    // The tip names what the switch would do, so it reads "Turn on" while the state is off, even
    // though the switch can't be used.
    EXPECT_EQ(panel.headerSwitch()->toolTip(), QStringLiteral("Turn on"));
    EXPECT_GE(panel.headerSwitch()->minimumWidth(), 44);
    EXPECT_GE(panel.headerSwitch()->minimumHeight(), 44);
}

TEST_F(PanelFixture, TheSwitchWritesThroughItsBinding) {
    TamselPanel panel(parts(PanelStatus::working), host(), nullptr);
    // One click has to carry through the whole loop: the binding's setter makes on false, and the
    // switch's checked state and its tip then agree with it.
    panel.headerSwitch()->click();
    EXPECT_FALSE(on);
    EXPECT_FALSE(panel.headerSwitch()->isChecked());
    EXPECT_EQ(panel.headerSwitch()->toolTip(), QStringLiteral("Turn on"));
}

TEST_F(PanelFixture, ALongStatusIsCutToTwoLines) {
    TamselPanel::Parts p = parts(PanelStatus::attention);
    p.status = QStringLiteral("A status line that goes on and on about what the application is doing right now, "
                              "far longer than two lines of a narrow panel can hold");
    Hosted hosted;
    auto* panel = hosted.add(new TamselPanel(p, host(), nullptr));
    layOut(hosted.host);
    // Lines are counted at the width the layout gave the text, so the host has to be laid out
    // first; at another width the count could differ.
    EXPECT_EQ(panel->statusText()->lines(panel->statusText()->width()).size(), 2);
}

TEST_F(PanelFixture, FooterButtonsAndShortcutsRunTheirActions) {
    Hosted hosted;
    auto* panel = hosted.add(new TamselPanel(parts(PanelStatus::working), host(), nullptr));
    hosted.host.show();
    // Shortcuts and keyboard focus work only in an active window, so the host is shown and
    // activated before any key is sent.
    QApplication::setActiveWindow(&hosted.host);
    panel->guideButton()->click();
    EXPECT_EQ(guides, 1);
    // The key goes to the guide button, not to the control it stands for, which shows that the
    // shortcut works wherever the focus is in the panel.
    QTest::keyClick(panel->guideButton(), Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_EQ(preferences, 1);
    QTest::keyClick(panel->guideButton(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(quits, 1);
}

TEST_F(PanelFixture, PreferencesFocusIsReportedOnChangeAndWhenLeaving) {
    Hosted hosted;
    auto* panel = hosted.add(new TamselPanel(parts(PanelStatus::working), host(), nullptr));
    hosted.host.show();
    QApplication::setActiveWindow(&hosted.host);
    EXPECT_TRUE(focusReports.empty());
    panel->preferencesButton()->setFocus();
    panel->guideButton()->setFocus();
    panel->preferencesButton()->setFocus();
    // Hiding while the preferences button has the focus must report false as well, or the host
    // would go on believing it is focused. The four reports match the three focus moves above and
    // this hide, with none sent before the first move.
    panel->hide();
    EXPECT_EQ(focusReports, (std::vector<bool>{true, false, true, false}));
}

TEST_F(PanelFixture, ShowsTheHostsOfferAndAsksItToCheckOnAppearance) {
    // Declared before hosted so that it is destroyed after it: the environment keeps only a
    // pointer to this notifier.
    SampleUpdateNotifier source;
    Hosted hosted;
    // The notifier is in the environment before the panel is added, so the panel finds it when it
    // first appears.
    EnvironmentHost::change(&hosted.host, [&](Environment& e) { e.updateNotifier = &source; });
    auto* panel = hosted.add(new TamselPanel(parts(PanelStatus::working), host(), nullptr));
    layOut(hosted.host);
    ASSERT_NE(panel->updateView()->card(), nullptr);
    EXPECT_EQ(panel->updateView()->card()->update().version, QStringLiteral("1.1"));
}

TEST_F(PanelFixture, TheSnapshotArgumentShowsTheSampleOfferWhateverTheHostHas) {
    Hosted hosted;
    // No notifier is set in this host's environment; the card comes from the --snapshot-update
    // argument alone.
    auto* panel = hosted.add(new TamselPanel(parts(PanelStatus::working),
                                             host({QStringLiteral("lorvane"), QStringLiteral("--snapshot-update")}),
                                             nullptr));
    layOut(hosted.host);
    ASSERT_NE(panel->updateView()->card(), nullptr);
    panel->updateView()->card()->notNowButton()->click();
    EXPECT_EQ(panel->updateView()->card(), nullptr);
    // Hiding and showing makes the panel appear a second time. The dismissed offer must not come
    // back then, although the argument is still there.
    panel->hide();
    panel->show();
    EXPECT_EQ(panel->updateView()->card(), nullptr);
}

TEST(PanelVersionLine, FallsBackToAQuestionMark) {
    // An empty version gives the question mark, so the line never shows empty brackets.
    EXPECT_EQ(TamselPanel::versionLine(QString()), QStringLiteral("Dunmerrow (?)"));
    EXPECT_EQ(TamselPanel::versionLine(QStringLiteral("2.0")), QStringLiteral("Dunmerrow (2.0)"));
}

}  // namespace
}  // namespace panel_test
}  // namespace tamsel
