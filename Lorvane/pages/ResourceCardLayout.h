// The geometry of resource cards and of the grid they stand in: 156-point cards, 16 points between
// columns and rows, as many columns as the width holds (at least one), and one row height that
// holds the artwork, the gap and the tallest caption among the cards shown (at most two title
// lines, two subtitle lines and the release date). Those sizes hold at the default text size; at a
// larger one every size grows with the text, so a caption keeps the lines it has there.
#pragma once

#include <QFont>
#include <QFontMetrics>
#include <QRect>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "LorvaneCore/model/MusicResource.h"

class QWidget;

namespace lorvane {

class ResourceCardLayout {
public:
    static constexpr int defaultCardWidth = 156;

    // The geometry at `scale` times the default text size.
    explicit ResourceCardLayout(double scale = 1.0);
    // The geometry at the type size of the view's font.
    static ResourceCardLayout of(const QWidget& view);

    // The same geometry with cards no wider than `width`: at a large text size in a narrow window
    // one card can be wider than the column, and its caption then wraps at the column instead.
    ResourceCardLayout fitting(int width) const;

    double scale() const { return scale_; }
    bool operator==(const ResourceCardLayout& other) const {
        return scale_ == other.scale_ && cardWidth_ == other.cardWidth_;
    }

    int cardWidth() const { return cardWidth_; }
    int gap() const { return gap_; }
    int captionGap() const { return captionGap_; }
    int lineGap() const { return lineGap_; }
    int minimumCaption() const { return minimumCaption_; }
    // The hover badge: its disc's side, its inset from the artwork's corner and its arrow's margin.
    int badgeSide() const { return badgeSide_; }
    int badgeInset() const { return badgeInset_; }
    int badgeArrowMargin() const { return badgeArrowMargin_; }

    QFont titleFont() const;
    QFont subtitleFont() const;
    QFont dateFont() const;

    int columns(int width) const;
    // The caption's longest form, which no card's caption exceeds.
    int captionHeight() const;
    // The caption of `resource`: its title and subtitle take one line each when they fit the card's
    // width, two when they do not.
    int captionHeight(const MusicResource& resource) const;
    int cardHeight() const;
    int cardHeight(const MusicResource& resource) const;
    // The height of a row of these cards: the tallest of them, the artwork's alone when none.
    template <typename Resources>
    int cardHeight(int count, Resources resourceAt) const;
    int cardHeight(const std::vector<MusicResource>& resources) const;
    int rows(int count, int width) const;
    int contentHeight(int count, int width) const;
    // The same with the card's height worked out once by the caller: a grid asks for every card
    // it draws, and each asking measures three fonts.
    int contentHeight(int count, int width, int cardHeight) const;
    // The card's rectangle in the grid's own coordinates (before any scroll offset).
    QRect cardRect(int index, int width) const;
    QRect cardRect(int index, int width, int cardHeight) const;

    // Measures many captions at one layout: the fonts' metrics are taken once, and a title or
    // subtitle of common letters is judged against the card's width from the advances of its
    // letters, shaped whole only when that sum comes near the width. Main thread.
    class CaptionMeasure {
    public:
        explicit CaptionMeasure(const ResourceCardLayout& layout);
        int captionHeight(const MusicResource& resource);

    private:
        // Latin letters and their accents, whose advances add up to within a few points of the
        // shaped text's.
        static constexpr char32_t tabled = 0x250;
        struct Font {
            explicit Font(const QFont& font);
            QFontMetrics metrics;
            QFontMetricsF exact;
            int lineSpacing;
            std::array<float, tabled> advances;
        };
        int lines(Font& font, const std::string& text) const;

        const ResourceCardLayout& layout_;
        Font title_;
        Font subtitle_;
        int dateLine_;
    };

private:
    double scale_;
    int cardWidth_;
    int gap_;
    int captionGap_;
    int lineGap_;
    int minimumCaption_;
    int badgeSide_;
    int badgeInset_;
    int badgeArrowMargin_;
};

template <typename Resources>
int ResourceCardLayout::cardHeight(int count, Resources resourceAt) const {
    const int longest = captionHeight();
    int tallest = minimumCaption_;
    CaptionMeasure measure(*this);
    // A long list soon holds a caption of the longest form; no card after it can be taller.
    for (int i = 0; i < count && tallest < longest; ++i) tallest = std::max(tallest, measure.captionHeight(resourceAt(i)));
    return cardWidth_ + captionGap_ + tallest;
}

}  // namespace lorvane
