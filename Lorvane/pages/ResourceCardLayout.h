// The geometry of resource cards and of the grid they stand in: 156-point cards, 16 points between
// columns and rows, as many columns as the width holds (at least one), and one row height that
// holds the artwork, the gap and the caption's longest form (two title lines, two subtitle lines
// and the release date).
#pragma once

#include <QFont>
#include <QRect>

namespace lorvane {

struct ResourceCardLayout {
    static constexpr int cardWidth = 156;
    static constexpr int gap = 16;
    static constexpr int captionGap = 8;
    static constexpr int lineGap = 4;
    static constexpr int minimumCaption = 48;

    static QFont titleFont();
    static QFont subtitleFont();
    static QFont dateFont();

    static int columns(int width);
    static int captionHeight();
    static int cardHeight();
    static int rowHeight() { return cardHeight() + gap; }
    static int rows(int count, int width);
    static int contentHeight(int count, int width);
    // The same with the card's height worked out once by the caller: a grid asks for every card
    // it draws, and each asking measures three fonts.
    static int contentHeight(int count, int width, int cardHeight);
    // The card's rectangle in the grid's own coordinates (before any scroll offset).
    static QRect cardRect(int index, int width);
    static QRect cardRect(int index, int width, int cardHeight);
};

}  // namespace lorvane
