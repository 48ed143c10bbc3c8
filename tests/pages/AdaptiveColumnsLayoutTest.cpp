// The adaptive grid of the pinned items: how many columns a width holds, and the cells sharing
// the width evenly, row by row.
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "Lorvane/pages/AdaptiveColumnsLayout.h"

namespace lorvane {
namespace adaptive_columns_layout_test {
namespace {

constexpr AdaptiveColumnsLayout::Geometry pinned{.minimumColumnWidth = 230, .columnSpacing = 16, .rowSpacing = 16};

TEST(AdaptiveColumnsLayout, AsManyColumnsOfTheMinimumWidthAsFit) {
    const struct {
        int width;
        int columns;
    } cases[] = {
        {0, 1},    {229, 1},  {475, 1},  {476, 2},  {721, 2},
        {722, 3},  {968, 4},  {1500, 6}, {1920, 7},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AdaptiveColumnsLayout::columns(c.width, pinned), c.columns) << c.width;
    }
}

TEST(AdaptiveColumnsLayout, CellsShareTheWidthAndWrapIntoRows) {
    QWidget grid;
    auto* layout = new AdaptiveColumnsLayout(pinned, &grid);
    std::vector<QWidget*> cells;
    for (int i = 0; i < 5; ++i) {
        auto* cell = new QWidget(&grid);
        cell->setFixedHeight(48);
        layout->addWidget(cell);
        cells.push_back(cell);
    }
    const struct {
        int width;
        QRect second;
        QRect last;
        int height;
    } cases[] = {
        {740, QRect(252, 0, 236, 48), QRect(252, 64, 236, 48), 112},  // three columns, two rows
        {1000, QRect(254, 0, 238, 48), QRect(0, 64, 238, 48), 112},   // four: the fifth wraps alone
        {300, QRect(0, 64, 300, 48), QRect(0, 256, 300, 48), 304},    // one column, the whole width
    };
    for (const auto& c : cases) {
        EXPECT_EQ(layout->heightForWidth(c.width), c.height) << c.width;
        layout->setGeometry(QRect(0, 0, c.width, c.height));
        EXPECT_EQ(cells[1]->geometry(), c.second) << c.width;
        EXPECT_EQ(cells[4]->geometry(), c.last) << c.width;
        EXPECT_EQ(cells[0]->geometry().left(), 0) << c.width;
    }
    cells[3]->hide();
    EXPECT_EQ(layout->heightForWidth(1000), 48) << "hidden items take no cell";
}

// The minimum width holds at the default text size: with the grid's text three times as large the
// columns are three times as wide, so a width that held four holds one.
TEST(AdaptiveColumnsLayout, ALargerTextWidensTheColumns) {
    QWidget grid;
    auto* layout = new AdaptiveColumnsLayout(pinned, &grid);
    std::vector<QWidget*> cells;
    for (int i = 0; i < 4; ++i) {
        auto* cell = new QWidget(&grid);
        cell->setFixedHeight(48);
        layout->addWidget(cell);
        cells.push_back(cell);
    }
    const struct {
        double scale;
        int columns;
        QRect second;
    } cases[] = {
        {1, 4, QRect(250, 0, 235, 48)},
        {3, 1, QRect(0, 64, 985, 48)},
    };
    for (const auto& c : cases) {
        QFont font = QApplication::font();
        if (font.pixelSize() > 0) {
            font.setPixelSize(int(font.pixelSize() * c.scale));
        } else {
            font.setPointSizeF(font.pointSizeF() * c.scale);
        }
        grid.setFont(font);
        layout->invalidate();
        layout->setGeometry(QRect(0, 0, 985, layout->heightForWidth(985)));
        EXPECT_EQ(cells[1]->geometry(), c.second) << c.scale;
        EXPECT_EQ(layout->heightForWidth(985), c.columns == 4 ? 48 : 4 * 48 + 3 * 16) << c.scale;
    }
}

}  // namespace
}  // namespace adaptive_columns_layout_test
}  // namespace lorvane
