// The thin scroll bar: no arrow buttons, a thumb that travels the whole bar in proportion to the
// page, and clicks that land on the thumb or the pages beside it.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QStyleOption>

#include "Lorvane/views/ThinScrollBarStyle.h"

namespace lorvane {
namespace thin_scroll_bar_style_test {
namespace {

TEST(ThinScrollBarStyle, TheThumbTravelsTheWholeBarInProportionToThePage) {
    // Declared before the bar, because setStyle() does not take ownership: the bar has to be
    // destroyed while its style still exists.
    ThinScrollBarStyle style;
    QScrollBar bar(Qt::Vertical);
    bar.setStyle(&style);
    bar.resize(ThinScrollBarStyle::extent, 400);
    EXPECT_EQ(bar.sizeHint().width(), ThinScrollBarStyle::extent);

    // The thumb's length is 400 × pageStep / (maximum + pageStep) and its start is the value's
    // share of the remaining travel. Half way: 400 × 100 / 400 = 100 long, leaving 300, and 150 of
    // 300 puts it at 150. For the long list the share is under one pixel, so the least length of
    // 32 applies and the end lies at 400 - 32 = 368.
    struct Case {
        const char* name;
        int maximum;
        int pageStep;
        int value;
        QRect thumb;
    } cases[] = {
        {"a page of two, at the top", 100, 100, 0, QRect(0, 0, 10, 200)},
        {"a page of two, at the end", 100, 100, 100, QRect(0, 200, 10, 200)},
        {"a page of four, half way", 300, 100, 150, QRect(0, 150, 10, 100)},
        {"a long list keeps the thumb's least length", 100000, 10, 100000, QRect(0, 368, 10, 32)},
    };
    for (const Case& c : cases) {
        // The range goes first, since setValue() clamps to the range in force.
        bar.setRange(0, c.maximum);
        bar.setPageStep(c.pageStep);
        bar.setValue(c.value);
        // Filled in by hand from the bar, as QScrollBar's own initStyleOption() is protected.
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.pageStep = bar.pageStep();
        option.sliderPosition = bar.sliderPosition();
        option.sliderValue = bar.value();
        option.rect = bar.rect();
        const QRect thumb = style.subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar);
        EXPECT_EQ(thumb, c.thumb) << c.name;
        for (QStyle::SubControl arrow : {QStyle::SC_ScrollBarAddLine, QStyle::SC_ScrollBarSubLine}) {
            EXPECT_TRUE(style.subControlRect(QStyle::CC_ScrollBar, &option, arrow, &bar).isEmpty()) << c.name;
        }
        EXPECT_EQ(style.hitTestComplexControl(QStyle::CC_ScrollBar, &option, thumb.center(), &bar),
                  QStyle::SC_ScrollBarSlider)
            << c.name;
        // A thumb at the end of its travel covers row 399, the bar's last, and leaves no page
        // below it to click; the other cases check that row.
        if (thumb.bottom() < 399) {
            EXPECT_EQ(style.hitTestComplexControl(QStyle::CC_ScrollBar, &option, QPoint(5, 399), &bar),
                      QStyle::SC_ScrollBarAddPage)
                << c.name;
        }
    }
}

}  // namespace
}  // namespace thin_scroll_bar_style_test
}  // namespace lorvane
