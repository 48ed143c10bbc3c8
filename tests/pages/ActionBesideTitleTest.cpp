// A heading's action beside its title while both fit on one line, under it when not; a wrapping
// title then takes the lines it needs instead of being cut, also after the text grows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "support/WidgetRender.h"

#include "Lorvane/pages/ActionBesideTitle.h"
#include "Lorvane/pages/PageText.h"
#include "Lorvane/views/SessionButton.h"

namespace lorvane {
namespace action_beside_title_test {
namespace {

QFont grown(const QFont& font, double scale) {
    QFont bigger = font;
    if (bigger.pixelSize() > 0) {
        bigger.setPixelSize(int(std::lround(bigger.pixelSize() * scale)));
    } else {
        bigger.setPointSizeF(bigger.pointSizeF() * scale);
    }
    return bigger;
}

// The discovery section's title row: a wrapping title 2 heading, a spacer, the "Your universe" button.
struct Heading {
    QWidget box;
    QLabel* title = PageText::label(QStringLiteral("Your universe, in motion."), tamsel::TextStyle::title2,
                                    QFont::DemiBold, 0xFFFFFFFF, &box, true);
    SessionButton* action = new SessionButton(QStringLiteral("Your universe"), SessionButton::Style::action, {}, &box);

    Heading() {
        auto* column = new QVBoxLayout(&box);
        column->setContentsMargins(0, 0, 0, 0);
        auto* row = new QHBoxLayout;
        row->setSpacing(16);
        row->addWidget(title, 0, Qt::AlignBottom);
        row->addStretch(1);
        row->addWidget(action, 0, Qt::AlignBottom);
        column->addLayout(row);
        column->addStretch(1);
        new ActionBesideTitle(&box, row, title, action, 16);
    }
};

TEST(ActionBesideTitle, TheActionMovesUnderTheTitleWhereTheRowCannotHoldBoth) {
    const struct {
        double scale;
        int width;
        bool beside;
        int titleLines;
    } cases[] = {
        {1.0, 1044, true, 1},   // the default size at 1380 points
        {1.0, 340, false, 1},   // too narrow for both: the title keeps its line, the action goes under
        {3.1, 1044, false, 1},  // the grown title and button no longer fit beside each other
        {3.1, 560, false, 2},   // at 960 points the grown title wraps onto a second line
    };
    for (const auto& c : cases) {
        Heading heading;
        heading.title->setFont(grown(heading.title->font(), c.scale));
        heading.action->setFont(grown(heading.action->font(), c.scale));
        test::layOut(heading.box, QSize(c.width, 800));
        const QRect title = heading.title->geometry();
        const QRect action = heading.action->geometry();
        if (c.beside) {
            EXPECT_GE(action.left(), title.right() + 16) << c.scale << " at " << c.width;
            EXPECT_EQ(action.bottom(), title.bottom()) << c.scale << " at " << c.width;
        } else {
            EXPECT_GE(action.top(), title.bottom()) << c.scale << " at " << c.width;
            EXPECT_EQ(action.left(), 0) << c.scale << " at " << c.width;
        }
        EXPECT_LE(title.right(), c.width - 1) << c.scale << " at " << c.width << ": the title stays on the page";
        const int line = heading.title->fontMetrics().lineSpacing();
        EXPECT_GE(title.height(), c.titleLines * heading.title->fontMetrics().height()) << c.scale << " at " << c.width;
        EXPECT_LT(title.height(), (c.titleLines + 1) * line) << c.scale << " at " << c.width;
    }
}

}  // namespace
}  // namespace action_beside_title_test
}  // namespace lorvane
