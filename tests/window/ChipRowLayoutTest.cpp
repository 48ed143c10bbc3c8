// The category row's chips: one line while they fit, further lines at the leading edge when not.
#include <gtest/gtest.h>

#include <QWidget>

#include "Lorvane/window/ChipRowLayout.h"

namespace lorvane {
namespace chip_row_layout_test {
namespace {

TEST(ChipRowLayout, ChipsWrapOntoLinesOnlyWhenTheRowCannotHoldThem) {
    const struct {
        int width;
        int height;
        QPoint last;  // where the last of five 100 by 32 chips stands
    } cases[] = {
        {1000, 32, {464, 0}},  // one line: 5 × 100 + 4 × 16
        {564, 32, {464, 0}},   // exactly one line
        {563, 80, {0, 48}},    // the fifth chip starts a line
        {250, 128, {0, 96}},   // two to a line
        {50, 224, {0, 192}},   // one to a line, each wider than the row
    };
    for (const auto& c : cases) {
        QWidget strip;
        auto* layout = new ChipRowLayout(16, &strip);
        std::vector<QWidget*> chips;
        for (int i = 0; i < 5; ++i) {
            auto* chip = new QWidget(&strip);
            chip->setFixedSize(100, 32);
            layout->addWidget(chip);
            chips.push_back(chip);
        }
        EXPECT_EQ(layout->heightForWidth(c.width), c.height) << c.width;
        layout->setGeometry(QRect(0, 0, c.width, c.height));
        EXPECT_EQ(chips.back()->pos(), c.last) << c.width;
        EXPECT_EQ(chips.front()->pos(), QPoint(0, 0)) << c.width;
    }
}

TEST(ChipRowLayout, HiddenChipsTakeNoRoomAndShorterChipsCentreOnTheirLine) {
    QWidget strip;
    auto* layout = new ChipRowLayout(16, &strip);
    auto* tall = new QWidget(&strip);
    tall->setFixedSize(100, 40);
    auto* hidden = new QWidget(&strip);
    hidden->setFixedSize(100, 32);
    hidden->hide();
    auto* shorter = new QWidget(&strip);
    shorter->setFixedSize(100, 32);
    for (QWidget* chip : {tall, hidden, shorter}) layout->addWidget(chip);
    EXPECT_EQ(layout->sizeHint(), QSize(216, 40));
    layout->setGeometry(QRect(0, 0, 300, 40));
    EXPECT_EQ(shorter->geometry(), QRect(116, 4, 100, 32));
}

}  // namespace
}  // namespace chip_row_layout_test
}  // namespace lorvane
