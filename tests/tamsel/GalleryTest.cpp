// Renders every kit component in the light and the dark appearance into build/test/gallery/tamsel,
// so a person can look them over, and checks each came out at a sensible size with its text.
#include <gtest/gtest.h>

#include "support/ScratchFolder.h"
#include "support/TextContrast.h"
#include "tamsel/KitTestSupport.h"

#include "TamselUI/AppIcon.h"
#include "TamselUI/BrandBackground.h"
#include "TamselUI/ChoiceMenu.h"
#include "TamselUI/InlineNotice.h"
#include "TamselUI/KeyCaps.h"
#include "TamselUI/KitPushButton.h"
#include "TamselUI/LoginItem.h"
#include "TamselUI/NoticeCard.h"
#include "TamselUI/OpenAtLoginRow.h"
#include "TamselUI/PanelActionRow.h"
#include "TamselUI/PanelCard.h"
#include "TamselUI/PanelShortcutKeys.h"
#include "TamselUI/PermissionRow.h"
#include "TamselUI/PreferencesChrome.h"
#include "TamselUI/PreferencesPaneLayout.h"
#include "TamselUI/PreferencesRows.h"
#include "TamselUI/PreferencesToggleRow.h"
#include "TamselUI/PrivacyLine.h"
#include "TamselUI/SettingRow.h"
#include "TamselUI/SwitchToggle.h"
#include "TamselUI/TamselPanel.h"
#include "TamselUI/TextStyle.h"
#include "TamselUI/UpdateCard.h"
#include "TamselUI/WelcomeLayout.h"
#include "TamselUI/WelcomeStepRow.h"
#include "TamselUI/WelcomeStepsLayout.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

#include <functional>

namespace tamsel {
namespace gallery_test {
namespace {

using test::sampleBrand;

// Holds the state that the gallery's widgets are bound to, and the table that builds them. Several
// builders reach the members through references or a pointer (the login item, the on switch, the
// choice, the pane), so a widget made from the table must not outlive the fixture. GoogleTest
// makes a new fixture for each test, so every test starts from the values below.
struct GalleryFixture : ::testing::Test {
    // Must stay declared before login: members are initialised in declaration order, and the path
    // given to login is read from this folder. Destruction runs in reverse, so login goes first.
    lorvane::test::ScratchFolder folder;
    // The entry path lies inside the scratch folder, which keeps the rows that work on this item
    // away from the user's real autostart folder.
    LoginItem login{QString::fromStdString((folder.path() / "autostart" / "x.desktop").string()),
                    QStringLiteral("/bin/true"), QStringLiteral("Lorvane"), lorvane::Log("login", nullptr)};
    // Shared by the switches in menu-panel and preferences-group, so a change written through one
    // binding would show in the other.
    bool on = true;
    // The choice-menu entry looks for "Choice 1", the label made from this value, so the two must
    // change together.
    int choice = 1;
    // Has to equal one of the pane ids given to preferences-layout; it selects the first of the
    // two.
    QString pane = QStringLiteral("general");

    // One component of the gallery. The name goes into the image path, so it must be unique or two
    // entries would write the same picture, and it is read as Latin-1. A width of 0 leaves the
    // host at the size its layout gives it. An empty text skips the text check, which suits
    // components that show no words.
    struct Entry {
        const char* name;
        int width;
        QString text;  // a text the rendering must hold
        // Makes the widget only when called, so it is created after the host for its appearance
        // exists. It returns a plain pointer that the caller hands to Hosted::add.
        std::function<QWidget*()> build;
    };

    // Returns a new table on each call. The builders run after this function has returned, which
    // is why brand, a local here, is copied into the closures that use it. To add a component, add
    // an entry: the rendering test picks it up in both appearances without further changes.
    std::vector<Entry> entries() {
        const TamselBrand brand = sampleBrand();
        // Makes the small buttons that several components take as a control. The title is read as
        // Latin-1, so keep it to plain ASCII.
        const auto button = [](const char* title, KitPushButton::Look look) {
            return new KitPushButton(QString::fromLatin1(title), look, KitPushButton::Size::small);
        };
        return {
            {"inline-notice-warning", 360, QStringLiteral("Sync paused"),
             [] { return new InlineNotice(NoticeKind::warning, QStringLiteral("Sync paused until you sign in again.")); }},
            {"inline-notice-waiting", 360, QStringLiteral("Waiting"),
             [&] { return new InlineNotice(NoticeKind::waiting, QStringLiteral("Waiting for the library."),
                                           button("Retry", KitPushButton::Look::bordered)); }},
            {"inline-notice-info", 360, QStringLiteral("Everything"),
             [] { return new InlineNotice(NoticeKind::info, QStringLiteral("Everything is up to date.")); }},
            {"notice-card", 360, QStringLiteral("Storage is full"),
             [&] { return new NoticeCard(QStringLiteral("exclamationmark.triangle"), QStringLiteral("Storage is full"),
                                         QStringLiteral("Free some space to keep importing."),
                                         {button("Open", KitPushButton::Look::bordered), button("Later", KitPushButton::Look::bordered)}); }},
            {"key-caps", 0, QStringLiteral("Return"),
             [] { return new KeyCaps({QStringLiteral("⌃"), QStringLiteral("⇧"), QStringLiteral("K"), QStringLiteral("Return")}); }},
            {"panel-action-row", 340, QStringLiteral("Play or pause"),
             [brand] {
                 PanelActionRow::Options options;
                 // Empty but set on purpose: a row without a command has no button and does not
                 // tint, so this is what makes the picture show a command row.
                 options.perform = [] {};
                 // Gives the row its resting tint, which shows here because nothing hovers over
                 // it.
                 options.isSuggested = true;
                 options.badge = QStringLiteral("12");
                 return new PanelActionRow(QStringLiteral("Play or pause"), QStringLiteral("play.fill"), brand, options,
                                           new PanelShortcutKeys({QStringLiteral("Space")}, std::nullopt, brand, false, false));
             }},
            {"panel-shortcut-editing", 0, QStringLiteral("Type a shortcut"),
             [brand] { return new PanelShortcutKeys({}, QStringLiteral("Type a shortcut"), brand, true, false, false,
                                                    PanelShortcutKeys::Editor{QStringLiteral("Shortcut"), {}, {}, [] {}}); }},
            {"panel-shortcut-conflict", 0, QStringLiteral("K"),
             [brand] { return new PanelShortcutKeys({QStringLiteral("⌃"), QStringLiteral("K")}, std::nullopt, brand, true, false); }},
            {"panel-card", 320, QStringLiteral("In a card"),
             [] { return new PanelCard(8, {new QLabel(QStringLiteral("In a card")), new QLabel(QStringLiteral("Second line"))}); }},
            {"glass-card", 320, QStringLiteral("On glass"),
             [] { return new GlassCard(8, {new QLabel(QStringLiteral("On glass"))}); }},
            {"setting-row", 320, QStringLiteral("Appearance"),
             [] { return new SettingRow(QStringLiteral("Appearance"), QStringLiteral("moon"),
                                        new SwitchToggle(QStringLiteral("Appearance"), QColor(0xF4, 0x77, 0x35))); }},
            {"action-row", 320, QStringLiteral("Quit"),
             [&] { return new ActionRow(QStringLiteral("Quit"), QStringLiteral("power"), Qt::red,
                                        button("Quit", KitPushButton::Look::bordered)); }},
            {"open-at-login-row", 320, QStringLiteral("Open at Login"),
             [&] { return new OpenAtLoginRow(QColor(0xF4, 0x77, 0x35), login); }},
            {"choice-menu", 0, QStringLiteral("Choice 1"),
             [&] {
                 // The getter yields 1 and the last function turns it into "Choice 1". A new pick
                 // would be written back to the fixture's choice.
                 return new ChoiceMenu<int>(Binding<int>{[&] { return choice; }, [&](const int& v) { choice = v; }},
                                            {1, 2, 3}, [](const int& v) { return QStringLiteral("Choice %1").arg(v); });
             }},
            {"privacy-line", 320, QStringLiteral("No data collected"),
             [brand] { return PrivacyLine::standard(brand, textStyleFont(TextStyle::callout)); }},
            {"update-card", 340, QStringLiteral("Version 1.1 is here"),
             [brand] { return new UpdateCard(brand, AvailableUpdate{QStringLiteral("1.1"), QUrl(QStringLiteral("https://lorvane.example/downloads/"))}, [] {}); }},
            {"brand-background", 0, QString(), [] {
                 auto* backdrop = new BrandBackground(QColor(0xF4, 0x77, 0x35));
                 // The backdrop is given no content and the entry fixes no width, so this minimum
                 // is what gives the picture a useful size.
                 backdrop->setMinimumSize(200, 120);
                 return backdrop;
             }},
            {"app-icon", 0, QString(), [] { return new AppIcon(88); }},
            {"permission-row", 420, QStringLiteral("Apple Music"),
             [] { return new PermissionRow(1, false, true, QStringLiteral("Apple Music"), QStringLiteral("To play your library."),
                                           QStringLiteral("Allow"), QColor(0xF4, 0x77, 0x35), [] {}); }},
            {"welcome-step-row", 480, QStringLiteral("Connected"),
             [brand] { return new WelcomeStepRow(WelcomeStepState::done, brand, QStringLiteral("Connected"), std::nullopt,
                                                 new QLabel(QStringLiteral("Your library is ready."))); }},
            {"menu-panel", 0, QStringLiteral("Dunmerrow ("),
             [&, brand] {
                 // The text looked for, "Dunmerrow (", is none of the strings set here, so it has
                 // to come from the brand or from the panel itself. Finding it shows more than an
                 // echo of the input.
                 TamselPanel::Parts parts;
                 parts.brand = brand;
                 parts.status = QStringLiteral("Playing");
                 parts.dot = PanelStatus::working;
                 // Reads and writes the fixture's flag, which starts as true, so the panel is
                 // drawn switched on.
                 parts.isOn = Binding<bool>{[&] { return on; }, [&](const bool& v) { on = v; }};
                 parts.privacy = QStringLiteral("Nothing leaves this computer");
                 parts.privacySymbol = QStringLiteral("lock");
                 parts.showGuide = [] {};
                 parts.showPreferences = [] {};
                 // The host part takes the address of the fixture's login item, not a copy of it.
                 return new TamselPanel(parts, TamselPanel::Host{&login, {QStringLiteral("--snapshot-update")}, QStringLiteral("0.1.0"), [] {}},
                                        new QLabel(QStringLiteral("Host content")));
             }},
            {"welcome-layout", 0, QStringLiteral("Get Started"),
             [&, brand] {
                 // The two permission rows are numbered 1 and 2 and pass opposite values for both
                 // flags, so one picture shows the row in two different states.
                 return new WelcomeLayout(brand, QStringLiteral("Welcome to Lorvane"), QStringLiteral("Your music, your way."),
                                          QStringLiteral("Nothing leaves this computer"), QStringLiteral("lock"), [] {}, nullptr,
                                          {new PermissionRow(1, true, false, QStringLiteral("Apple Music"), QStringLiteral("To play."),
                                                             QStringLiteral("Allow"), Qt::red, [] {}),
                                           new PermissionRow(2, false, true, QStringLiteral("Notifications"), QStringLiteral("To tell you."),
                                                             QStringLiteral("Allow"), Qt::red, [] {})},
                                          login);
             }},
            {"preferences-group", 496, QStringLiteral("Cache size"),
             [&] {
                 // Puts five kinds of row into one group, so their spacing and alignment can be
                 // judged against each other in a single picture.
                 auto* group = new PreferencesGroup(QStringLiteral("Cache"));
                 group->add(new PreferencesValueRow(QStringLiteral("Apple Music"), QStringLiteral("Connected")));
                 group->add(new PreferencesGap);
                 // Bound to the same flag as the menu panel's switch.
                 group->add(new PreferencesToggleRow(QStringLiteral("Import my library"), QStringLiteral("Imports information, not audio."),
                                                     Binding<bool>{[&] { return on; }, [&](const bool& v) { on = v; }}));
                 group->add(new PreferencesRow(QStringLiteral("Cache size"), QStringLiteral("12.3 MB"), false,
                                               makePreferencesButton(QStringLiteral("Clear all caches"))));
                 group->add(new PreferencesNote(QStringLiteral("Removes temporary images and catalog results.")));
                 return group;
             }},
            {"preferences-status-rows", 496, QStringLiteral("Not synced"),
             [&] {
                 // Shows four statuses one below the other, so their symbols and colours can be
                 // compared directly.
                 auto* group = new PreferencesGroup(QStringLiteral("iCloud sync"));
                 group->add(new PreferencesStatusRow(PreferencesStatus::good, QStringLiteral("Last sync completed")));
                 // The only one of the four rows that passes a note after its text.
                 group->add(new PreferencesStatusRow(PreferencesStatus::info, QStringLiteral("Not enabled"), QStringLiteral("In this build.")));
                 group->add(new PreferencesStatusRow(PreferencesStatus::waiting, QStringLiteral("Waiting to sync")));
                 // The note comes before the button in the argument list, so a row with a button
                 // and no note has to pass an empty optional in between.
                 group->add(new PreferencesStatusRow(PreferencesStatus::warning, QStringLiteral("Not synced"), std::nullopt,
                                                     makePreferencesButton(QStringLiteral("Try again"))));
                 return group;
             }},
            {"preferences-layout", 0, QStringLiteral("Storage"),
             [&, brand] {
                 // The bound pane is "general", so the content reads "The pane general".
                 // "Storage", the text this entry looks for, can therefore only come from the list
                 // of panes, which shows that a pane that is not selected is listed too.
                 auto* layout = new PreferencesPaneLayout(
                     brand,
                     {{QStringLiteral("general"), QStringLiteral("General"), QStringLiteral("gearshape")},
                      {QStringLiteral("storage"), QStringLiteral("Storage"), QStringLiteral("folder"), QStringLiteral("More")}},
                     Binding<QString>{[&] { return pane; }, [&](const QString& v) { pane = v; }},
                     [](const QString& id) { return new PreferencesNote(QStringLiteral("The pane ") + id); });
                 // The chrome is given the layout's own width, which is why this entry leaves the
                 // host's width at 0.
                 return new PreferencesChrome(brand, PreferencesPaneLayout::width, layout);
             }},
            {"welcome-steps", 0, QStringLiteral("Continue"),
             [brand] {
                 WelcomeStepsLayout::Parts parts;
                 parts.brand = brand;
                 parts.title = QStringLiteral("Set up Lorvane");
                 parts.lead = QStringLiteral("Three short steps.");
                 // The step numbers and the label "Step 2 of 3" are set separately, so change them
                 // together.
                 parts.step = 2;
                 parts.stepCount = 3;
                 parts.stepLabel = QStringLiteral("Step 2 of 3");
                 parts.stepTitle = QStringLiteral("Connect your music");
                 parts.privacy = QStringLiteral("Nothing leaves this computer");
                 parts.privacySymbol = QStringLiteral("lock");
                 // Reads as on and drops whatever is written, so this entry depends on no fixture
                 // state.
                 parts.opensAtLogin = Binding<bool>{[] { return true; }, [](const bool&) {}};
                 parts.skip = WelcomeStepsButton{QStringLiteral("Skip"), false, [] {}};
                 parts.back = WelcomeStepsButton{QStringLiteral("Back"), false, [] {}};
                 parts.primary = WelcomeStepsButton{QStringLiteral("Continue"), false, [] {}};
                 // Shows the row still to be done, with no text of its own but with a button. The
                 // welcome-step-row entry shows the opposite case: done, with a text and no
                 // button.
                 return new WelcomeStepsLayout(parts, new WelcomeStepRow(WelcomeStepState::todo, brand, std::nullopt,
                                                                         WelcomeStepsButton{QStringLiteral("Connect"), false, [] {}},
                                                                         new QLabel(QStringLiteral("Sign in to Apple Music."))));
             }},
        };
    }
};

// Tells whether the text occurs anywhere below the widget, as a case-sensitive part of a label, a
// button title or an accessible name. For example, "Sync paused" matches the longer sentence "Sync
// paused until you sign in again.". Visibility is not looked at, so hidden widgets count as well.
bool holdsText(const QWidget& widget, const QString& text) {
    // The search goes through all levels, not just direct children, since the words usually sit
    // several widgets deep.
    for (const QObject* child : widget.findChildren<QObject*>()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        // Layouts, actions and other objects that are not widgets turn up among the children too.
        if (w == nullptr) continue;
        if (const auto* label = qobject_cast<const QLabel*>(w); label && label->text().contains(text)) return true;
        if (const auto* button = qobject_cast<const QAbstractButton*>(w); button && button->text().contains(text)) return true;
        // Reached by labels and buttons as well when their own text did not match. It also finds
        // words that a component draws itself and only reports by name, as the key caps do with
        // "Return".
        if (w->accessibleName().contains(text)) return true;
    }
    // findChildren leaves out the widget it is called on, so its own name is checked last.
    return widget.accessibleName().contains(text);
}

// Takes each entry through the same steps in both appearances: build, fix the width, lay out,
// render, then check size, text, image file and contrast. The checks are expectations, not
// assertions, so one bad component does not keep the rest from being rendered.
TEST_F(GalleryFixture, RendersEveryComponentInBothAppearances) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QString suffix = scheme == ColorScheme::dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        for (const Entry& entry : entries()) {
            // A new host for each entry, so a fixed width or a leftover widget cannot affect the
            // next component.
            test::Hosted hosted(scheme);
            QWidget* widget = hosted.add(entry.build());
            QSize size;
            if (entry.width > 0) {
                // Must come before the layout, because wrapped text gets its height from the
                // width.
                hosted.host.setFixedWidth(entry.width);
            }
            lorvane::test::layOut(hosted.host);
            // Read only after the layout; before it the host does not yet have the size the
            // component needs.
            size = hosted.host.size();
            const QString name = QStringLiteral("tamsel/") + QString::fromLatin1(entry.name) + suffix;
            const QImage image = lorvane::test::render(hosted.host, size, 2.0, name);
            EXPECT_GT(widget->width(), 0) << entry.name;
            EXPECT_GT(widget->height(), 0) << entry.name;
            // The picture is drawn at scale 2, so a host 360 wide has to give an image 720 pixels
            // wide.
            EXPECT_EQ(image.size(), size * 2) << entry.name;
            if (entry.width > 0) {
                // The layout must not have pushed the host past the width the entry asked for.
                EXPECT_EQ(hosted.host.width(), entry.width) << entry.name;
            }
            if (!entry.text.isEmpty()) {
                EXPECT_TRUE(holdsText(hosted.host, entry.text)) << entry.name;
            }
            // The name already holds the subfolder, so inline-notice-info is looked for as
            // tamsel/inline-notice-info-dark.png below the render folder.
            EXPECT_TRUE(QFileInfo::exists(lorvane::test::renderFolder() + QLatin1Char('/') + name + QStringLiteral(".png")))
                << entry.name;
            // The contrast is measured in the rendered image. The scale has to be the one used for
            // rendering, or label positions would not match the pixels.
            const auto findings = lorvane::test::lowContrastLabels(hosted.host, image, 2.0);
            EXPECT_TRUE(findings.empty()) << entry.name << suffix.toStdString() << "\n" << lorvane::test::describe(findings);
        }
    }
}

// Renders the button in two appearances, three looks and five states, which makes 30 pictures, and
// checks that no state changes its text or pulls its size away from its hint.
TEST_F(GalleryFixture, RendersTheKitButtonLooksInTheirStates) {
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        for (const auto look : {KitPushButton::Look::bordered, KitPushButton::Look::prominent, KitPushButton::Look::plain}) {
            // Each state is a name for the image and a change made to a fresh button. "selected"
            // has to make the button checkable first, because Qt ignores setChecked on a button
            // that is not.
            const struct {
                const char* state;
                std::function<void(KitPushButton&)> apply;
            } states[] = {
                {"normal", [](KitPushButton&) {}},
                {"hover", [](KitPushButton& b) { b.setHovered(true); }},
                {"pressed", [](KitPushButton& b) { b.setDown(true); }},
                {"selected", [](KitPushButton& b) { b.setCheckable(true); b.setChecked(true); }},
                {"disabled", [](KitPushButton& b) { b.setEnabled(false); }},
            };
            for (const auto& state : states) {
                test::Hosted hosted(scheme);
                auto* button = hosted.add(new KitPushButton(QStringLiteral("Download"), look, KitPushButton::Size::regular));
                button->setTint(QColor(0xF4, 0x77, 0x35));
                state.apply(*button);
                // The look goes into the name as its enum number, so reordering the enum would
                // give the pictures other names.
                const QString name = QStringLiteral("tamsel/button-%1-%2-%3")
                                         .arg(int(look))
                                         .arg(QString::fromLatin1(state.state))
                                         .arg(scheme == ColorScheme::dark ? QStringLiteral("dark") : QStringLiteral("light"));
                // Unlike the gallery test, this one has no layout call of its own and passes an
                // empty size. The size check below therefore relies on the button having its final
                // size once render returns.
                const QImage image = lorvane::test::render(hosted.host, {}, 2.0, name);
                EXPECT_EQ(button->size(), button->sizeHint());
                EXPECT_EQ(button->text(), QStringLiteral("Download"));
                EXPECT_FALSE(image.isNull());
            }
        }
    }
}

}  // namespace
}  // namespace gallery_test
}  // namespace tamsel
