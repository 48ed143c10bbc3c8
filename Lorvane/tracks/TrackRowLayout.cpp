// The song row's geometry.
#include "Lorvane/tracks/TrackRowLayout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TamselUI/TextStyle.h"

namespace lorvane {

TrackRowMetrics TrackRowMetrics::standard(double typeScale) {
    TrackRowMetrics metrics;
    metrics.scale = typeScale;
    metrics.numberFont = tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal, typeScale);
    metrics.titleFont = tamsel::textStyleFont(tamsel::TextStyle::title3, QFont::Normal, typeScale);
    metrics.creditsFont = tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal, typeScale);
    metrics.restingFont = tamsel::textStyleFont(tamsel::TextStyle::callout, QFont::Normal, typeScale);
    metrics.durationFont = tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal, typeScale);
    metrics.titleHeight = QFontMetricsF(metrics.titleFont).height();
    metrics.creditsHeight = QFontMetricsF(metrics.creditsFont).height();
    metrics.restingHeight = QFontMetricsF(metrics.restingFont).height();
    // Room for the longest text a duration can have, in equal-width digits.
    metrics.durationWidth = QFontMetricsF(metrics.durationFont).horizontalAdvance(QStringLiteral("1440:00"));
    return metrics;
}

bool TrackRowMetrics::stacks() const { return tamsel::isAccessibilityTypeScale(scale); }

namespace {

// A stacked row's lines under its texts: the play button with the number before it and, when
// they fit beside it, the duration and the buttons; else the buttons on a line of their own.
struct StackedLines {
    double numberWidth;
    double playSize;
    double buttonSize;
    double gap;
    double buttonsWidth;
    double buttonGap;
    bool buttonsBeside;

    StackedLines(double width, const TrackRowLayout::Options& options, const TrackRowMetrics& metrics) {
        const double k = metrics.scale;
        numberWidth = options.showsTrackNumber ? TrackRowLayout::numberWidth * k : 0;
        playSize = TrackRowLayout::playSize * k;
        buttonSize = TrackRowLayout::buttonSize * k;
        gap = TrackRowLayout::cellSpacing * k;
        // Like, rest, dislike and one "…": the song's, or on a playlist's entry the entry's.
        const int buttons = 4;
        buttonsWidth = buttons * buttonSize + (buttons - 1) * gap;
        const double leading = (numberWidth > 0 ? numberWidth + gap : 0) + playSize;
        buttonsBeside = leading + gap + metrics.durationWidth + gap + buttonsWidth <= width;
        buttonGap = gap;
        if (!buttonsBeside && buttonsWidth > width) {
            // Narrower than the buttons with their gaps: they close up, and at the narrowest share
            // the width, never reaching past the row's edge.
            buttonSize = std::min(buttonSize, std::max(0.0, width) / buttons);
            buttonGap = std::max(0.0, (width - buttons * buttonSize) / (buttons - 1));
            buttonsWidth = buttons * buttonSize + (buttons - 1) * buttonGap;
        }
    }
    double controlsHeight() const { return buttonsBeside ? playSize : playSize + gap + buttonSize; }
};

// The song row's own inset, and the 8 points a playlist's entry pads its song row and button with.
double sideInset(const TrackRowLayout::Options& options, const TrackRowMetrics& metrics) {
    return ((options.isEmbedded ? 0 : 1) + (options.hasEntryActions ? 1 : 0)) * TrackRowLayout::inset * metrics.scale;
}

double textHeight(const TrackRowMetrics& metrics, bool resting) {
    const double spacing = TrackRowLayout::textSpacing * metrics.scale;
    return metrics.titleHeight + spacing + metrics.creditsHeight + (resting ? spacing + metrics.restingHeight : 0);
}

TrackRowLayout stacked(const QRectF& row, const TrackRowLayout::Options& options, const TrackRowMetrics& metrics,
                       bool resting) {
    TrackRowLayout layout;
    layout.row = row;
    const double k = metrics.scale;
    const double side = sideInset(options, metrics);
    const QRectF content = row.adjusted(side, TrackRowLayout::inset * k, -side, -TrackRowLayout::inset * k);
    const StackedLines lines(content.width(), options, metrics);
    const double gap = lines.gap;

    // The texts first, at the content's full width: a reader meets the song before its controls.
    const double spacing = TrackRowLayout::textSpacing * k;
    double y = content.top();
    layout.title = QRectF(content.left(), y, content.width(), metrics.titleHeight);
    y += metrics.titleHeight + spacing;
    layout.credits = QRectF(content.left(), y, content.width(), metrics.creditsHeight);
    y += metrics.creditsHeight;
    if (resting) {
        layout.resting = QRectF(content.left(), y + spacing, content.width(), metrics.restingHeight);
        y += spacing + metrics.restingHeight;
    }

    const double controlsTop = y + gap;
    const double first = controlsTop + lines.playSize / 2;
    auto centred = [](double x, double middle, double width, double height) {
        return QRectF(x, middle - height / 2, width, height);
    };
    double left = content.left();
    if (options.showsTrackNumber) {
        layout.number = centred(left, first, lines.numberWidth, metrics.creditsHeight);
        left = layout.number.right() + gap;
    }
    layout.play = QRectF(left, controlsTop, lines.playSize, lines.playSize);

    const double buttonsMiddle = lines.buttonsBeside ? first : controlsTop + lines.playSize + gap + lines.buttonSize / 2;
    double right = content.right();
    std::vector<QRectF*> buttons{options.hasEntryActions ? &layout.entryActions : &layout.more, &layout.dislike,
                                 &layout.rest, &layout.like};
    for (QRectF* button : buttons) {
        *button = centred(right - lines.buttonSize, buttonsMiddle, lines.buttonSize, lines.buttonSize);
        right = button->left() - lines.buttonGap;
    }
    if (!lines.buttonsBeside) right = content.right();
    if (options.hasDuration) {
        layout.duration = centred(right - metrics.durationWidth, first, metrics.durationWidth, metrics.creditsHeight);
    }
    return layout;
}

}  // namespace

double TrackRowLayout::height(double width, const Options& options, const TrackRowMetrics& metrics, bool resting) {
    if (!metrics.stacks()) return metrics.rowHeight(resting);
    const double k = metrics.scale;
    const StackedLines lines(width - 2 * sideInset(options, metrics), options, metrics);
    return std::ceil(lines.controlsHeight() + lines.gap + textHeight(metrics, resting) + 2 * inset * k);
}

double TrackRowMetrics::rowHeight(bool resting) const {
    const double spacing = TrackRowLayout::textSpacing * scale;
    const double text = titleHeight + spacing + creditsHeight + (resting ? spacing + restingHeight : 0);
    const double playArea = TrackRowLayout::playSize * scale;
    return std::ceil(std::max(TrackRowLayout::minimumHeight * scale, std::max(text, playArea) + 2 * TrackRowLayout::inset * scale));
}

TrackRowLayout TrackRowLayout::compute(const QRectF& row, const Options& options, const TrackRowMetrics& metrics,
                                       bool resting) {
    if (metrics.stacks()) return stacked(row, options, metrics, resting);
    TrackRowLayout layout;
    layout.row = row;
    const double k = metrics.scale;
    const double buttonSize = TrackRowLayout::buttonSize * k;
    const double stackSpacing = TrackRowLayout::stackSpacing * k;
    const double cellSpacing = TrackRowLayout::cellSpacing * k;
    const double textSpacing = TrackRowLayout::textSpacing * k;
    const double playSize = TrackRowLayout::playSize * k;
    const double numberWidth = TrackRowLayout::numberWidth * k;
    const double side = sideInset(options, metrics);
    const QRectF content = row.adjusted(side, inset * k, -side, -inset * k);
    const double middle = content.center().y();
    auto centred = [middle](double x, double width, double height) {
        return QRectF(x, middle - height / 2, width, height);
    };

    // From the trailing edge: "…" (the entry's on a playlist's entry), the three rating buttons,
    // the duration.
    double right = content.right();
    QRectF& menu = options.hasEntryActions ? layout.entryActions : layout.more;
    menu = centred(right - buttonSize, buttonSize, buttonSize);
    right = menu.left() - stackSpacing;
    layout.dislike = centred(right - buttonSize, buttonSize, buttonSize);
    layout.rest = centred(layout.dislike.left() - stackSpacing - buttonSize, buttonSize, buttonSize);
    layout.like = centred(layout.rest.left() - stackSpacing - buttonSize, buttonSize, buttonSize);
    right = layout.like.left() - stackSpacing;
    if (options.hasDuration) {
        layout.duration = centred(right - metrics.durationWidth, metrics.durationWidth, metrics.creditsHeight);
        right = layout.duration.left() - stackSpacing;
    }

    double left = content.left();
    if (options.showsTrackNumber) {
        layout.number = centred(left, numberWidth, metrics.creditsHeight);
        left = layout.number.right() + stackSpacing;
    }
    layout.play = centred(left, playSize, playSize);
    left = layout.play.right() + cellSpacing;
    const double textWidth = std::max(0.0, right - left);
    const double textHeight = metrics.titleHeight + textSpacing + metrics.creditsHeight +
                              (resting ? textSpacing + metrics.restingHeight : 0);
    double y = middle - textHeight / 2;
    layout.title = QRectF(left, y, textWidth, metrics.titleHeight);
    y += metrics.titleHeight + textSpacing;
    layout.credits = QRectF(left, y, textWidth, metrics.creditsHeight);
    if (resting) layout.resting = QRectF(left, y + metrics.creditsHeight + textSpacing, textWidth, metrics.restingHeight);
    return layout;
}

TrackRowLayout::Part TrackRowLayout::hit(const QPointF& point) const {
    if (!row.contains(point)) return Part::none;
    const std::pair<const QRectF&, Part> parts[] = {{play, Part::play},       {like, Part::like},
                                                    {rest, Part::rest},       {dislike, Part::dislike},
                                                    {more, Part::more},       {credits, Part::credits},
                                                    {entryActions, Part::entryActions}};
    for (const auto& [rect, part] : parts) {
        if (rect.contains(point)) return part;
    }
    return Part::row;
}

}  // namespace lorvane
