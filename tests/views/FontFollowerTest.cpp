// A view following a widget's font is told once for each change of it, when every widget inside
// already has the new font, however the change reached the widget.
#include <gtest/gtest.h>

#include "Lorvane/views/FontFollower.h"

#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <vector>

namespace lorvane {
namespace font_follower_test {
namespace {

QFont sized(double points) {
    QFont font;
    font.setPointSizeF(points);
    return font;
}

// A box of two texts inside an outer widget, followed by a view that notes the texts' sizes
// each time it is told.
struct Followed {
    QWidget outer;
    QWidget* box = new QWidget(&outer);
    QLabel* title = new QLabel(QStringLiteral("Title"), box);
    QLabel* detail = new QLabel(QStringLiteral("Detail"), box);
    std::vector<std::pair<double, double>> told;

    Followed() {
        outer.setFont(sized(12));
        auto* column = new QVBoxLayout(box);
        column->addWidget(title);
        column->addWidget(detail);
        FontFollower::follow(box, [this] { told.emplace_back(title->font().pointSizeF(), detail->font().pointSizeF()); });
    }
};

TEST(FontFollower, IsToldOncePerChangeWhenTheTextsInsideHaveTheNewFont) {
    const struct {
        const char* change;
        std::function<void(Followed&)> apply;
        std::vector<std::pair<double, double>> told;
    } cases[] = {
        {"the box's own font", [](Followed& f) { f.box->setFont(sized(18)); }, {{18, 18}}},
        {"a parent's font, reaching the box", [](Followed& f) { f.outer.setFont(sized(24)); }, {{24, 24}}},
        {"the same size set on the box as its own", [](Followed& f) { f.box->setFont(sized(12)); }, {}},
    };
    for (const auto& c : cases) {
        Followed followed;
        c.apply(followed);
        EXPECT_EQ(followed.told, c.told) << c.change;
    }
}

}  // namespace
}  // namespace font_follower_test
}  // namespace lorvane
