// The main window's title and sizes.
#include <gtest/gtest.h>

#include "Lorvane/app/MainWindow.h"

namespace lorvane {
namespace main_window_test {
namespace {

TEST(MainWindow, OpensWithItsTitleAndSizes) {
    MainWindow window;
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Lorvane"));
    EXPECT_EQ(window.size(), QSize(1380, 860));
    EXPECT_EQ(window.centralWidget()->minimumSize(), QSize(960, 640));
}

TEST(MainWindow, TakesTheDefaultSizeOrWhatTheScreenHoldsButNeverLessThanItsContentsLeast) {
    struct Case {
        const char* name;
        QSize available;
        QSize expected;
    };
    const Case cases[] = {
        {"a large screen", {1920, 1050}, {1380, 860}},
        {"exactly the default", {1380, 860}, {1380, 860}},
        {"1600 x 1000 at a scale of 1.5", {1066, 666}, {1066, 666}},
        {"short but wide", {1920, 700}, {1380, 700}},
        {"smaller than the content's least", {800, 600}, {960, 640}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainWindow::sizeWithin(c.available), c.expected);
    }
}

}  // namespace
}  // namespace main_window_test
}  // namespace lorvane
