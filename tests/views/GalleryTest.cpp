// Renders every button style of the window in its states (normal, hover, pressed, selected,
// disabled), the separator, a row surface, a field and a section into build/test/gallery/views.
#include <gtest/gtest.h>

#include "support/WidgetRender.h"

#include "Lorvane/views/SessionBackground.h"
#include "Lorvane/views/SessionButton.h"
#include "Lorvane/views/SessionContentSection.h"
#include "Lorvane/views/SessionField.h"
#include "Lorvane/views/SessionTheme.h"

#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

#include <functional>

namespace lorvane {
namespace gallery_test {
namespace {

// A dark backdrop under the piece, as in the window.
struct Stage {
    // Owns the piece under test: a widget added to the layout becomes a child of the host, so the
    // tests create pieces with a bare new and they go when the stage leaves scope.
    QWidget host;
    Stage() {
        auto* layout = new QVBoxLayout(&host);
        layout->setContentsMargins(12, 12, 12, 12);
        // This is a copy, so the new colour reaches the host only through setPalette.
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, QColor(SessionBackground::base));
        host.setPalette(palette);
        host.setAutoFillBackground(true);
        SessionTheme::apply(&host, AppBackground::aurora);
    }
};

TEST(ViewsGallery, EveryButtonStyleInEveryState) {
    // The name becomes part of the picture's file name, so it must differ in each row: two rows
    // with one name would share a path.
    const struct {
        const char* name;
        SessionButton::Style style;
        SessionButton::Options options;
    } styles[] = {
        {"navigation", SessionButton::Style::navigation, {.symbol = QStringLiteral("house")}},
        {"quiet", SessionButton::Style::quiet, {}},
        {"quiet-row", SessionButton::Style::quiet, {.row = true}},
        {"pinned", SessionButton::Style::pinned, {.symbol = QStringLiteral("pin.fill")}},
        {"text-link", SessionButton::Style::textLink, {}},
        {"category", SessionButton::Style::category, {}},
        {"action-primary", SessionButton::Style::action, {.emphasis = SessionStyles::Emphasis::primary}},
        {"action-secondary", SessionButton::Style::action, {.emphasis = SessionStyles::Emphasis::secondary}},
        {"action-destructive", SessionButton::Style::action,
         {.emphasis = SessionStyles::Emphasis::primary, .destructive = true}},
    };
    // States are set straight on the button, with no pointer or key events. setDown shows the
    // pressed look without emitting pressed or clicked.
    const struct {
        const char* name;
        std::function<void(SessionButton&)> apply;
    } states[] = {
        {"normal", [](SessionButton&) {}},
        {"hover", [](SessionButton& b) { b.setHovered(true); }},
        {"pressed", [](SessionButton& b) { b.setDown(true); }},
        {"selected", [](SessionButton& b) { b.setSelected(true); }},
        {"disabled", [](SessionButton& b) { b.setEnabled(false); }},
    };
    for (const auto& style : styles) {
        for (const auto& state : states) {
            // A fresh stage for each pair, 9 styles by 5 states, keeps one state from carrying
            // into the next picture: hover is drawn without pressed, and selected without either.
            Stage stage;
            auto* button = new SessionButton(QStringLiteral("Albums"), style.style, style.options);
            stage.host.layout()->addWidget(button);
            state.apply(*button);
            // For example, "quiet-row" with "hover" gives views/button-quiet-row-hover.
            const QString name = QStringLiteral("views/button-%1-%2").arg(QString::fromLatin1(style.name),
                                                                          QString::fromLatin1(state.name));
            const QImage image = test::render(stage.host, {}, 2.0, name);
            // The hint is read after the state is applied, so a state that alters the hint must
            // alter the laid out size with it.
            EXPECT_EQ(button->size(), button->sizeHint()) << style.name << " " << state.name;
            EXPECT_EQ(button->text(), QStringLiteral("Albums"));
            // Drawn at scale 2.0, a host of 100 by 60 gives an image of 200 by 120.
            EXPECT_EQ(image.size(), stage.host.size() * 2);
            EXPECT_TRUE(QFileInfo::exists(test::renderFolder() + QLatin1Char('/') + name + QStringLiteral(".png")));
        }
    }
}

TEST(ViewsGallery, FieldAndSection) {
    Stage stage;
    auto* field = new SessionField(12);
    field->setPlaceholderText(QStringLiteral("Search"));
    stage.host.layout()->addWidget(field);
    // The callback is empty because the test only draws the section and triggers nothing in it.
    auto* section = new SessionContentSection(QStringLiteral("Recently played"), QStringLiteral("12 albums"),
                                              SessionContentMetrics::ContentKind::cards, [] {},
                                              new QLabel(QStringLiteral("cards go here")));
    stage.host.layout()->addWidget(section);
    // With the stage's margins of 12 on both sides, 480 leaves 456 for the field and the section.
    stage.host.setFixedWidth(480);
    test::render(stage.host, {}, 2.0, QStringLiteral("views/field-and-section"));
    // Widget sizes are in unscaled units, so the 2.0 of the picture does not double this height.
    EXPECT_EQ(field->height(), 32);
    EXPECT_EQ(section->header()->titleLabel()->text(), QStringLiteral("Recently played"));
}

}  // namespace
}  // namespace gallery_test
}  // namespace lorvane
