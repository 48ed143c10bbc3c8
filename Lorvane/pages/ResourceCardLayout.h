// The geometry of resource cards and of the grid they stand in: 156-point cards, 16 points between
// columns and rows, as many columns as the width holds (at least one), and one row height that
// holds the artwork, the gap and the tallest caption among the cards shown (at most two title
// lines, two subtitle lines and the release date).
#pragma once

#include <QFont>
#include <QRect>

#include <algorithm>

#include <vector>

#include "LorvaneCore/model/MusicResource.h"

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
    // The caption's longest form, which no card's caption exceeds.
    static int captionHeight();
    // The caption of `resource`: its title and subtitle take one line each when they fit the card's
    // width, two when they do not.
    static int captionHeight(const MusicResource& resource);
    static int cardHeight();
    static int cardHeight(const MusicResource& resource);
    // The height of a row of these cards: the tallest of them, the artwork's alone when none.
    template <typename Resources>
    static int cardHeight(int count, Resources resourceAt);
    static int cardHeight(const std::vector<MusicResource>& resources);
    static int rows(int count, int width);
    static int contentHeight(int count, int width);
    // The same with the card's height worked out once by the caller: a grid asks for every card
    // it draws, and each asking measures three fonts.
    static int contentHeight(int count, int width, int cardHeight);
    // The card's rectangle in the grid's own coordinates (before any scroll offset).
    static QRect cardRect(int index, int width);
    static QRect cardRect(int index, int width, int cardHeight);
};

template <typename Resources>
int ResourceCardLayout::cardHeight(int count, Resources resourceAt) {
    const int longest = captionHeight();
    int tallest = minimumCaption;
    // A long list soon holds a caption of the longest form; no card after it can be taller.
    for (int i = 0; i < count && tallest < longest; ++i) tallest = std::max(tallest, captionHeight(resourceAt(i)));
    return cardWidth + captionGap + tallest;
}

}  // namespace lorvane
