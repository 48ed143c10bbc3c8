// The song row's geometry.
#include "Lorvane/tracks/TrackRowLayout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <vector>

#include "TamselUI/ScreenRoom.h"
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

// A stacked row's lines. Where the row is wide enough, the play button (with the number before it)
// stands beside the texts and the duration and the buttons take the line under them: the row is
// as tall as its texts and one line of buttons. Narrower, the texts take the row's whole width
// and the play button, the duration and the buttons the lines under them, the buttons on a line
// of their own when the play button's line cannot hold them too. Around the lines the row keeps
// the spaces of the default size: the lines themselves grew with the text, the spaces would only
// push the next row off the page.
struct StackedLines {
    double numberWidth;
    double playSize;
    double buttonSize;
    double gap;
    double space;
    double textSpacing;
    double buttonsWidth;
    double buttonGap;
    double leading;
    bool playBesideTexts;
    bool buttonsBeside;

    StackedLines(double width, const TrackRowLayout::Options& options, const TrackRowMetrics& metrics) {
        const double k = metrics.scale;
        numberWidth = options.showsTrackNumber ? TrackRowLayout::numberWidth * k : 0;
        playSize = TrackRowLayout::playSize * k;
        // A button's symbol grows with the text; the margin around it stays.
        buttonSize = TrackRowLayout::buttonSize + TrackRowLayout::symbolSize * (k - 1);
        gap = TrackRowLayout::cellSpacing * k;
        space = TrackRowLayout::inset;
        textSpacing = TrackRowLayout::textSpacing;
        // Like, rest, dislike and one "…": the song's, or on a playlist's entry the entry's.
        const int buttons = 4;
        buttonsWidth = buttons * buttonSize + (buttons - 1) * gap;
        leading = (numberWidth > 0 ? numberWidth + gap : 0) + playSize;
        // Beside the play button the texts keep the room of a title's first words, and the line
        // under them holds the duration and every button.
        const double textRoom = width - leading - gap;
        playBesideTexts = textRoom >= 15 * QFontMetricsF(metrics.titleFont).averageCharWidth() &&
                          metrics.durationWidth + gap + buttonsWidth <= width;
        buttonsBeside = playBesideTexts || leading + gap + metrics.durationWidth + gap + buttonsWidth <= width;
        buttonGap = gap;
        if (!buttonsBeside && buttonsWidth > width) {
            // Narrower than the buttons with their gaps: they close up, and at the narrowest share
            // the width, never reaching past the row's edge.
            buttonSize = std::min(buttonSize, std::max(0.0, width) / buttons);
            buttonGap = std::max(0.0, (width - buttons * buttonSize) / (buttons - 1));
            buttonsWidth = buttons * buttonSize + (buttons - 1) * buttonGap;
        }
    }
    double textHeight(const TrackRowMetrics& metrics, bool resting) const {
        return metrics.titleHeight + textSpacing + metrics.creditsHeight +
               (resting ? textSpacing + metrics.restingHeight : 0);
    }
    double height(const TrackRowMetrics& metrics, bool resting) const {
        const double texts = textHeight(metrics, resting);
        const double buttonLine = std::max(buttonSize, metrics.creditsHeight);
        if (playBesideTexts) return space + std::max(playSize, texts) + space + buttonLine + space;
        const double controls = buttonsBeside ? playSize : playSize + space + buttonLine;
        return space + texts + space + controls + space;
    }
};

// The song row's own inset, and the 8 points a playlist's entry pads its song row and button with.
double sideInset(const TrackRowLayout::Options& options, const TrackRowMetrics& metrics) {
    return ((options.isEmbedded ? 0 : 1) + (options.hasEntryActions ? 1 : 0)) * TrackRowLayout::inset * metrics.scale;
}

TrackRowLayout stacked(const QRectF& row, const TrackRowLayout::Options& options, const TrackRowMetrics& metrics,
                       bool resting) {
    TrackRowLayout layout;
    layout.row = row;
    const double side = sideInset(options, metrics);
    const QRectF across = row.adjusted(side, 0, -side, 0);
    const StackedLines lines(across.width(), options, metrics);
    const double gap = lines.gap;
    const double top = row.top() + lines.space;
    auto centred = [](double x, double middle, double width, double height) {
        return QRectF(x, middle - height / 2, width, height);
    };

    // The play button (with the number before it) beside the texts, or the texts over it.
    const double texts = lines.textHeight(metrics, resting);
    const double firstLine = lines.playBesideTexts ? std::max(lines.playSize, texts) : texts;
    const double playMiddle = lines.playBesideTexts ? top + firstLine / 2 : top + texts + lines.space + lines.playSize / 2;
    double left = across.left();
    if (options.showsTrackNumber) {
        layout.number = centred(left, playMiddle, lines.numberWidth, metrics.creditsHeight);
        left = layout.number.right() + gap;
    }
    layout.play = centred(left, playMiddle, lines.playSize, lines.playSize);
    // A reader meets the song before its controls: the texts start the row, at the play button's
    // side or at the row's whole width.
    const double textLeft = lines.playBesideTexts ? layout.play.right() + gap : across.left();
    const double textWidth = std::max(0.0, across.right() - textLeft);
    double y = lines.playBesideTexts ? top + (firstLine - texts) / 2 : top;
    layout.title = QRectF(textLeft, y, textWidth, metrics.titleHeight);
    y += metrics.titleHeight + lines.textSpacing;
    layout.credits = QRectF(textLeft, y, textWidth, metrics.creditsHeight);
    y += metrics.creditsHeight;
    if (resting) layout.resting = QRectF(textLeft, y + lines.textSpacing, textWidth, metrics.restingHeight);

    // The duration and the buttons: on the line under the first, beside the play button, or on a
    // line of their own under it.
    const double buttonLine = std::max(lines.buttonSize, metrics.creditsHeight);
    double buttonsMiddle = top + firstLine + lines.space + buttonLine / 2;
    if (!lines.playBesideTexts) {
        buttonsMiddle = lines.buttonsBeside ? playMiddle : layout.play.bottom() + lines.space + buttonLine / 2;
    }
    double right = across.right();
    std::vector<QRectF*> buttons{options.hasEntryActions ? &layout.entryActions : &layout.more, &layout.dislike,
                                 &layout.rest, &layout.like};
    for (QRectF* button : buttons) {
        *button = centred(right - lines.buttonSize, buttonsMiddle, lines.buttonSize, lines.buttonSize);
        right = button->left() - lines.buttonGap;
    }
    if (options.hasDuration) {
        const bool withButtons = lines.playBesideTexts || lines.buttonsBeside;
        const double middle = withButtons ? buttonsMiddle : playMiddle;
        layout.duration = centred((withButtons ? right : across.right()) - metrics.durationWidth, middle,
                                  metrics.durationWidth, metrics.creditsHeight);
    }
    return layout;
}

}  // namespace

double TrackRowLayout::besideTexts(const Options& options, const TrackRowMetrics& metrics) {
    const double k = metrics.scale;
    const double stackSpacing = TrackRowLayout::stackSpacing * k;
    const double leading = (options.showsTrackNumber ? numberWidth * k + stackSpacing : 0) + playSize * k + cellSpacing * k;
    // "…" (or the entry's), the three rating buttons and the duration, each with the gap before it.
    const double trailing = 4 * (buttonSize * k + stackSpacing) + (options.hasDuration ? metrics.durationWidth + stackSpacing : 0);
    return 2 * sideInset(options, metrics) + leading + trailing;
}

bool TrackRowLayout::stacks(double width, const Options& options, const TrackRowMetrics& metrics) {
    if (metrics.stacks()) return true;
    // The title gives way last: in a row too narrow for its first words beside the other columns,
    // the columns move under it, as they do at the accessibility sizes.
    const double leastTitle = 15 * QFontMetricsF(metrics.titleFont).averageCharWidth();
    return !tamsel::ScreenRoom::keepsBeside(leastTitle, besideTexts(options, metrics), width);
}

double TrackRowLayout::height(double width, const Options& options, const TrackRowMetrics& metrics, bool resting) {
    if (!stacks(width, options, metrics)) return metrics.rowHeight(resting);
    const StackedLines lines(width - 2 * sideInset(options, metrics), options, metrics);
    return std::ceil(lines.height(metrics, resting));
}

double TrackRowMetrics::rowHeight(bool resting) const {
    const double spacing = TrackRowLayout::textSpacing * scale;
    const double text = titleHeight + spacing + creditsHeight + (resting ? spacing + restingHeight : 0);
    const double playArea = TrackRowLayout::playSize * scale;
    return std::ceil(std::max(TrackRowLayout::minimumHeight * scale, std::max(text, playArea) + 2 * TrackRowLayout::inset * scale));
}

TrackRowLayout TrackRowLayout::compute(const QRectF& row, const Options& options, const TrackRowMetrics& metrics,
                                       bool resting) {
    if (stacks(row.width(), options, metrics)) return stacked(row, options, metrics, resting);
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
