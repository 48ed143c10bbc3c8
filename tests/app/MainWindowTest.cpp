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

TEST(MainWindow, TakesTheDefaultSizeOrWhatTheScreenHolds) {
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
        {"smaller than the content's least", {800, 600}, {800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainWindow::sizeWithin(c.available), c.expected);
    }
}

// A screen too small for the content's least (1600 x 1000 at a scale of 1.5 holds 1066 x 666, less
// the frame) lowers it to what the screen holds around the frame and the menu bar, never below none.
TEST(MainWindow, TheContentsLeastIsWhatTheScreenHoldsAroundTheFrameAndMenuBar) {
    struct Case {
        const char* name;
        QSize available;
        QSize around;
        QSize expected;
    };
    const Case cases[] = {
        {"a large screen", {1920, 1050}, {0, 21}, {960, 640}},
        {"1600 x 1000 at 1.5 under a frame", {1062, 645}, {0, 21}, {960, 624}},
        {"1920 x 1080 at 1.5 under a frame", {1278, 700}, {0, 21}, {960, 640}},
        {"narrower than the content's least", {800, 900}, {0, 21}, {800, 640}},
        {"no room at all", {0, 10}, {0, 21}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MainWindow::leastContentWithin(c.available, c.around), c.expected);
    }
}

}  // namespace
}  // namespace main_window_test
}  // namespace lorvane
