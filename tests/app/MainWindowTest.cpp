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

}  // namespace
}  // namespace main_window_test
}  // namespace lorvane
