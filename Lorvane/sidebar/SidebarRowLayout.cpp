// The geometry of the sidebar's rows.
#include "Lorvane/sidebar/SidebarRowLayout.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "TamselUI/TabularDigits.h"
#include "TamselUI/TextStyle.h"

namespace lorvane {

namespace {

using Kind = SidebarItem::Kind;

// Empty text takes no height, so an absent subtitle adds nothing to its row. The width is raised
// to at least 1 because a very narrow list can make the callers' subtractions negative, and the
// 100000 only gives the wrapped text unlimited room downwards.
double wrappedHeight(const QFont& font, const QString& text, double width) {
    if (text.isEmpty()) return 0;
    const QFontMetricsF metrics(font);
    return metrics.boundingRect(QRectF(0, 0, std::max(1.0, width), 100000), Qt::TextWordWrap, text).height();
}

// The footer's and the station tail's text column: beside the symbol, before the switch.
double footerTextWidth(double width, const SidebarRowMetrics& metrics) {
    // Expects a width already without the trailing margin. The station tail is measured with the
    // same figure, although compute() places no switch there and lets its text run on to the row's
    // edge.
    return width - 2 * metrics.points(SidebarRowLayout::inset) -
           2 * metrics.points(SidebarRowLayout::buttonSize + SidebarRowLayout::spacing);
}

// A song row's text column: the title, the credit and, in the resting list, the note 8 points
// under the credit.
double songTextHeight(const SidebarItem& item, const SidebarRowMetrics& metrics) {
    // The title, the credit and the note count as one line each, unwrapped. The sum must stay in
    // step with placeLines in compute(), which puts the lines at these same distances; change one
    // alone and the last line leaves its row or a gap opens under it.
    double height = metrics.bodyHeight + metrics.points(SidebarRowLayout::lineSpacing) + metrics.calloutHeight;
    if (!item.metadata.isEmpty()) height += metrics.points(SidebarRowLayout::lineSpacing + 8) + metrics.calloutHeight;
    return height;
}

}  // namespace

SidebarRowMetrics SidebarRowMetrics::standard(double typeScale, const QLocale& locale) {
    SidebarRowMetrics metrics;
    metrics.scale = typeScale;
    metrics.locale = locale;
    metrics.body = tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal, typeScale);
    metrics.callout = tamsel::textStyleFont(tamsel::TextStyle::callout, QFont::Normal, typeScale);
    metrics.calloutMedium = tamsel::textStyleFont(tamsel::TextStyle::callout, QFont::Medium, typeScale);
    metrics.heading = tamsel::textStyleFont(tamsel::TextStyle::title3, QFont::Medium, typeScale);
    // Measured once here so that height() and compute() work from the same figures.
    // QFontMetricsF::height() leaves out the font's leading; the distance between a row's lines
    // comes from lineSpacing instead.
    metrics.bodyHeight = QFontMetricsF(metrics.body).height();
    metrics.calloutHeight = QFontMetricsF(metrics.callout).height();
    metrics.calloutMediumHeight = QFontMetricsF(metrics.calloutMedium).height();
    return metrics;
}

// Both height() and compute() choose between the side-by-side and the stacked arrangement by this
// answer, so a row has to be measured and laid out with the same metrics.
bool SidebarRowMetrics::stacks() const { return tamsel::isAccessibilityTypeScale(scale); }

// The width the title really covers, not the width it may use. With 200 available, a title 150
// wide gives 150, while one 260 wide is wrapped and gives its longest line. The min keeps a single
// word too long to break from reporting more than 200.
double SidebarRowLayout::headingTitleWidth(const SidebarItem& item, double width, const SidebarRowMetrics& metrics) {
    const double countWidth = tamsel::TabularDigits::width(metrics.callout, metrics.count(item.count));
    const double available = std::max(1.0, width - trailingMargin - metrics.points(spacing) - countWidth);
    const QFontMetricsF title(metrics.calloutMedium);
    if (title.horizontalAdvance(item.text) <= available) return title.horizontalAdvance(item.text);
    return std::min(available,
                    title.boundingRect(QRectF(0, 0, available, 100000), Qt::TextWordWrap, item.text).width());
}

double SidebarRowLayout::headingTitleHeight(const SidebarItem& item, double width, const SidebarRowMetrics& metrics) {
    // A group title has no line limit: it wraps in the width its count leaves it. Measured at its
    // own width, a title that fits could still break before its last word.
    const QFontMetricsF title(metrics.calloutMedium);
    const double titleWidth = headingTitleWidth(item, width, metrics);
    // For a title that fits, headingTitleWidth() returned this very advance, so the comparison
    // holds and the height is one line. A title that had to wrap is wider than the returned width
    // and goes on to be measured wrapped.
    if (title.horizontalAdvance(item.text) <= titleWidth) return title.height();
    // The extra point is slack: the width is that of the longest wrapped line, and wrapping again
    // at exactly that width could push its last word down and add a line.
    return wrappedHeight(metrics.calloutMedium, item.text, titleWidth + 1);
}

// Each case adds up the same pieces that compute() later hands out, so the two must change
// together. The footer strings and showsRail matter only to the footer and the station tail, and
// showsRail must have the same value in both calls.
double SidebarRowLayout::height(const SidebarItem& item, double width, const SidebarRowMetrics& metrics,
                                const QString& footerTitle, const QString& footerSubtitle, bool showsRail) {
    const double content = width - trailingMargin;
    const auto points = [&metrics](double value) { return metrics.points(value); };
    switch (item.kind) {
    case Kind::groupHeading:
        // Only the text part is rounded up; the spacing is added afterwards, so the total can
        // still be fractional.
        return std::ceil(std::max(points(headingLineHeight), headingTitleHeight(item, width, metrics))) +
               points(headingSpacing);
    case Kind::note:
        return std::ceil(wrappedHeight(metrics.callout, item.text, content)) + 2 * points(item.verticalPadding);
    case Kind::localPlaylist:
    case Kind::importedPlaylist: {
        // Room for the title's two lines.
        const double text = 2 * QFontMetricsF(metrics.body).lineSpacing();
        // Stacked, compute() takes the insets, the artwork and the gap off again and gives the
        // remainder, these two lines, to the text. The title itself is not measured, so a
        // playlist's row height does not depend on its name.
        if (metrics.stacks()) return std::ceil(points(artworkSize + spacing) + text + 2 * points(inset));
        return std::ceil(std::max(points(playlistRowHeight), std::max(points(artworkSize), text) + 2 * points(inset)));
    }
    case Kind::moveToEnd: return std::ceil(metrics.calloutHeight) + points(16);
    // The outer 16 is space around the button, which compute() splits into 8 above and 8 below.
    // The inner 16 is padding within the button around its label.
    case Kind::loadMore: return std::ceil(std::max(points(buttonSize), metrics.bodyHeight + points(16))) + points(16);
    case Kind::dayHeader: return std::ceil(metrics.calloutMediumHeight) + points(16 + 8);
    case Kind::track: {
        if (metrics.stacks()) {
            return std::ceil(points(artworkSize + spacing) + songTextHeight(item, metrics) + 2 * points(inset));
        }
        // A song with a note has its own least height. The measured text takes over once the type
        // grows past that minimum.
        const double least = points(item.metadata.isEmpty() ? trackRowHeight : trackRowWithNoteHeight);
        return std::ceil(std::max(least, songTextHeight(item, metrics) + 2 * points(inset)));
    }
    case Kind::stationHeader:
        if (metrics.stacks()) {
            return std::ceil(points(artworkSize + spacing) + metrics.bodyHeight + points(lineSpacing) +
                             metrics.calloutHeight + 2 * points(8));
        }
        // Both 8s end up under the artwork, because compute() starts the station header at the
        // very top of its area.
        return points(artworkSize + 8 + 8);
    case Kind::footer:
    case Kind::stationTail: {
        // Stacked, the texts lie under the symbol and the switch and have the whole width between
        // the insets; otherwise they wrap in the narrower column between them.
        const double textWidth = metrics.stacks() ? content - 2 * points(inset) : footerTextWidth(content, metrics);
        double text = wrappedHeight(metrics.body, footerTitle, textWidth);
        if (!footerSubtitle.isEmpty()) text += points(lineSpacing) + wrappedHeight(metrics.callout, footerSubtitle, textWidth);
        const double rail = showsRail ? points(24) : 0;
        if (metrics.stacks()) return std::ceil(points(buttonSize + spacing) + text + 2 * points(inset) + rail);
        return std::ceil(std::max(points(buttonSize), text) + 2 * points(inset) + rail);
    }
    }
    // The switch has no default, so a kind without a case above would take no height in the list.
    return 0;
}

// Expects a rect as high as height() gives for the same item, metrics and showsRail. Rectangles
// that a kind does not use keep their initial value.
SidebarRowLayout SidebarRowLayout::compute(const SidebarItem& item, const QRectF& rect, const SidebarRowMetrics& metrics,
                                           bool showsRail) {
    SidebarRowLayout layout;
    const auto points = [&metrics](double value) { return metrics.points(value); };
    const double margin = points(inset);
    const double artworkSide = points(artworkSize);
    const double buttonSide = points(buttonSize);
    const double gap = points(spacing);
    // The trailing margin is left out of the surface as well, so partAt() finds nothing under a
    // point there.
    QRectF area = rect.adjusted(0, 0, -trailingMargin, 0);
    layout.surface = area;
    const QRectF content = area.adjusted(margin, margin, -margin, -margin);
    const bool stacked = metrics.stacks();
    layout.stacked = stacked;
    // A song row's and the station header's lines, from the top of their text column.
    const auto placeLines = [&layout, &metrics, &points](bool withNote) {
        // Reads layout.text, so the text column has to be placed before this is called.
        const double left = layout.text.left();
        const double width = layout.text.width();
        layout.title = QRectF(left, layout.text.top(), width, metrics.bodyHeight);
        layout.credit = QRectF(left, layout.title.top() + metrics.bodyHeight + points(lineSpacing), width,
                               metrics.calloutHeight);
        if (withNote) {
            layout.note = QRectF(left, layout.credit.top() + metrics.calloutHeight + points(lineSpacing + 8), width,
                                 metrics.calloutHeight);
        }
    };
    // Stacked: the texts first, at full width, and the artwork and the buttons on a line under
    // them. A row the list shows only in part (the first under a sidebar's tabs and heading at
    // these sizes) still shows whose row it is.
    const auto artworkUnder = [&](const QRectF& column, double textHeight) {
        layout.text = QRectF(column.left(), column.top(), column.width(), textHeight);
        layout.artwork = QRectF(column.left(), layout.text.bottom() + gap, artworkSide, artworkSide);
    };
    switch (item.kind) {
    case Kind::localPlaylist:
    case Kind::importedPlaylist:
        if (stacked) {
            // What remains of the height after the artwork and its gap is the two title lines that
            // height() reserved. The max keeps a rect that is too low from giving a negative
            // height.
            artworkUnder(content, std::max(0.0, content.height() - artworkSide - gap));
            layout.count = QRectF(layout.artwork.right() + gap, layout.artwork.top(),
                                  content.right() - layout.artwork.right() - gap, artworkSide);
            break;
        }
        layout.artwork = QRectF(content.left(), content.center().y() - artworkSide / 2, artworkSide, artworkSide);
        layout.text = QRectF(layout.artwork.right() + gap, content.top(), content.right() - layout.artwork.right() - gap,
                             content.height());
        // Unstacked, the count has no column of its own: it gets the same rectangle as the text,
        // and the two share its width.
        layout.count = layout.text;
        break;
    case Kind::track:
        // The artwork is aligned to the top, level with the title, while the unstacked "more"
        // button is centred in the row. When stacked, artworkUnder replaces this position.
        layout.artwork = QRectF(content.left(), content.top(), artworkSide, artworkSide);
        if (stacked) {
            artworkUnder(content, songTextHeight(item, metrics));
            layout.more = QRectF(content.right() - buttonSide, layout.artwork.center().y() - buttonSide / 2, buttonSide,
                                 buttonSide);
        } else {
            layout.more =
                QRectF(content.right() - buttonSide, content.center().y() - buttonSide / 2, buttonSide, buttonSide);
            // The text stops 16 points before the button. If the content ran from 0 to 300 with
            // artwork of 40, a gap of 12, a button of 32 and points() changing nothing, the button
            // would start at 268 and the text would run from 52 to 252.
            layout.text = QRectF(layout.artwork.right() + gap, content.top(),
                                 std::max(0.0, layout.more.left() - points(16) - layout.artwork.right() - gap),
                                 content.height());
        }
        placeLines(!item.metadata.isEmpty());
        break;
    case Kind::stationHeader: {
        // Placed from the area's top instead of the content's: this row has no inset above, and
        // its 16 points of padding all lie below.
        layout.artwork = QRectF(area.left() + margin, area.top(), artworkSide, artworkSide);
        const QRectF column(area.left() + margin, area.top(), area.width() - 2 * margin, area.height() - points(16));
        if (stacked) {
            artworkUnder(column, metrics.bodyHeight + points(lineSpacing) + metrics.calloutHeight);
        } else {
            layout.text = QRectF(layout.artwork.right() + gap, area.top(),
                                 area.right() - margin - layout.artwork.right() - gap, artworkSide);
        }
        placeLines(false);
        break;
    }
    case Kind::footer:
    case Kind::stationTail: {
        double top = content.top();
        // The rail takes the first 24 points, the amount height() added for it, and has the
        // symbol's left edge and width so that the two line up. Everything after it is placed in
        // the row that remains.
        if (showsRail) {
            layout.rail = QRectF(content.left(), top, artworkSide, points(24));
            top += points(24);
        }
        const QRectF row(content.left(), top, content.width(), content.bottom() - top);
        // The symbol and the switch share a line; beside them the texts, or under them when stacked.
        const double middle = stacked ? row.top() + buttonSide / 2 : row.center().y();
        layout.artwork = QRectF(row.left(), middle - artworkSide / 2, artworkSide, artworkSide);
        if (item.kind == Kind::footer) {
            layout.toggle = QRectF(row.right() - buttonSide, middle - buttonSide / 2, buttonSide, buttonSide);
        }
        if (stacked) {
            layout.text = QRectF(row.left(), row.top() + buttonSide + gap, row.width(),
                                 std::max(0.0, row.bottom() - row.top() - buttonSide - gap));
            break;
        }
        // The station tail's toggle was never placed, so its text must end at the row's edge and
        // not be measured from that rectangle.
        const double right = item.kind == Kind::footer ? layout.toggle.left() - gap : row.right();
        layout.text = QRectF(layout.artwork.right() + gap, row.top(), right - layout.artwork.right() - gap, row.height());
        break;
    }
    case Kind::loadMore:
        layout.button = QRectF(area.left(), area.top() + points(8), area.width(), area.height() - points(16));
        break;
    default:
        // Group headings, notes, the move-to-end row and day headers are text alone and get the
        // full area, without insets.
        layout.text = area;
        break;
    }
    return layout;
}

// The artwork and the "more" button lie inside the song row's surface, so they are tested first;
// otherwise each point on them would count as the row. In a footer only the switch answers, and
// headings, notes and the station's rows have no active part.
SidebarRowLayout::Part SidebarRowLayout::partAt(const SidebarItem& item, const QPointF& point) const {
    switch (item.kind) {
    case Kind::track:
        if (artwork.contains(point)) return Part::play;
        if (more.contains(point)) return Part::more;
        return surface.contains(point) ? Part::row : Part::none;
    case Kind::footer: return toggle.contains(point) ? Part::toggle : Part::none;
    case Kind::loadMore: return button.contains(point) ? Part::button : Part::none;
    case Kind::localPlaylist:
    case Kind::importedPlaylist: return surface.contains(point) ? Part::row : Part::none;
    default: return Part::none;
    }
}

}  // namespace lorvane
