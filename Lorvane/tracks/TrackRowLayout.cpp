// The song row's geometry.
#include "Lorvane/tracks/TrackRowLayout.h"

#include <QFontMetricsF>

#include <algorithm>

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

double TrackRowMetrics::rowHeight(bool resting) const {
    const double spacing = TrackRowLayout::textSpacing * scale;
    const double text = titleHeight + spacing + creditsHeight + (resting ? spacing + restingHeight : 0);
    const double playArea = TrackRowLayout::playSize * scale;
    return std::ceil(std::max(TrackRowLayout::minimumHeight * scale, std::max(text, playArea) + 2 * TrackRowLayout::inset * scale));
}

TrackRowLayout TrackRowLayout::compute(const QRectF& row, const Options& options, const TrackRowMetrics& metrics,
                                       bool resting) {
    TrackRowLayout layout;
    layout.row = row;
    const double k = metrics.scale;
    const double buttonSize = TrackRowLayout::buttonSize * k;
    const double stackSpacing = TrackRowLayout::stackSpacing * k;
    const double cellSpacing = TrackRowLayout::cellSpacing * k;
    const double textSpacing = TrackRowLayout::textSpacing * k;
    const double playSize = TrackRowLayout::playSize * k;
    const double numberWidth = TrackRowLayout::numberWidth * k;
    const double side = options.isEmbedded ? 0 : inset * k;
    const QRectF content = row.adjusted(side, inset * k, -side, -inset * k);
    const double middle = content.center().y();
    auto centred = [middle](double x, double width, double height) {
        return QRectF(x, middle - height / 2, width, height);
    };

    // From the trailing edge: "…", the three rating buttons, the duration.
    double right = content.right();
    layout.more = centred(right - buttonSize, buttonSize, buttonSize);
    right = layout.more.left() - stackSpacing;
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
                                                    {more, Part::more},       {credits, Part::credits}};
    for (const auto& [rect, part] : parts) {
        if (rect.contains(point)) return part;
    }
    return Part::row;
}

}  // namespace lorvane
