// Renders the preferences window and each pane on its own window in the light and the dark scheme
// into build/test/gallery/preferences for a person to look at, and holds every label to the
// readability rule against what was painted behind it.
#include <gtest/gtest.h>

#include "preferences/PreferencesFixture.h"
#include "support/TextContrast.h"

#include "Lorvane/preferences/DataPane.h"
#include "Lorvane/preferences/GeneralPane.h"
#include "Lorvane/preferences/ListeningHistoryNotices.h"
#include "Lorvane/preferences/MusicPane.h"
#include "Lorvane/preferences/StoragePane.h"
#include "TamselUI/Environment.h"

#include <QVBoxLayout>

namespace lorvane::testing {
namespace preferences_render_test {
namespace {

// Paints real preferences widgets off the demo model and checks each image for labels with too
// little contrast. One test puts every pane, and the notice, alone in a small window under both
// color schemes; the other walks the whole preferences window through its panes. Each step lays
// the widgets out, renders them to a named image and then measures the labels against that image,
// in that order.
class PreferencesRenderTest : public PreferencesFixture {};

TEST_F(PreferencesRenderTest, EveryPaneReadsInBothSchemes) {
    // The storage pane reads and writes this through its callbacks, so it is declared ahead of the
    // panes and outlives them. It starts true so that the details are painted too.
    bool details = true;
    const struct {
        const char* name;
        std::function<QWidget*()> build;
    } panes[] = {
        {"general", [&] { return new GeneralPane(preferences->host(), model->userData()); }},
        {"music", [&] { return new MusicPane(parts(), [](TrackAffinity) {}); }},
        {"data", [&] { return new DataPane(parts()); }},
        {"storage", [&] {
             return new StoragePane(parts(), {[&] { return details; }, [&](bool shows) { details = shows; }, [] {}});
         }},
        {"notice", [&] {
             return new ListeningHistoryNotice({model->userData(), preferences->host(), [](PreferencesPaneID) {}});
         }},
    };
    // Two schemes times five builders make ten images, each from a newly built widget.
    for (const tamsel::ColorScheme scheme : {tamsel::ColorScheme::light, tamsel::ColorScheme::dark}) {
        const QString suffix = scheme == tamsel::ColorScheme::dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        for (const auto& pane : panes) {
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(32, 32, 32, 32);
            // The scheme is installed on the window before the pane is added, so the pane joins a
            // window that already has its colors.
            tamsel::EnvironmentHost::install(&window, tamsel::Environment{.colorScheme = scheme});
            // Adding the pane to the layout makes the window its parent, which deletes it at the
            // end of the round.
            column->addWidget(pane.build());
            // The 64 is the two side margins of 32, which leaves the pane 496 of the 560.
            window.setFixedWidth(496 + 64);
            test::layOut(window);
            const QString name = QStringLiteral("preferences/pane-") + QLatin1String(pane.name) + suffix;
            const QImage image = test::render(window, window.size(), 2.0, name);
            // The scale must be the one the image was rendered with, or label positions would not
            // match its pixels.
            const auto findings = test::lowContrastLabels(window, image, 2.0);
            EXPECT_TRUE(findings.empty()) << pane.name << suffix.toStdString() << "\n" << test::describe(findings);
        }
    }
}

TEST_F(PreferencesRenderTest, TheWindowOnEachPane) {
    PreferencesView view(parts());
    for (const PreferencesPaneID pane : allPreferencesPanes) {
        preferences->navigation().setPane(pane);
        // One view serves all panes, so it is refreshed directly after the switch instead of
        // waiting for the event loop.
        view.refresh();
        test::layOut(view);
        EXPECT_EQ(view.width(), 768);
        const QImage image = test::render(view, view.sizeHint(), 1.0, QStringLiteral("preferences/window-") + rawValue(pane));
        const auto findings = test::lowContrastLabels(view, image, 1.0);
        EXPECT_TRUE(findings.empty()) << rawValue(pane).toStdString() << "\n" << test::describe(findings);
    }
}

}  // namespace
}  // namespace preferences_render_test
}  // namespace lorvane::testing
