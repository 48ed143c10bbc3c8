// Drawing the sidebar's rows.
#include "Lorvane/sidebar/SidebarRowPainters.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "Lorvane/tracks/ArtworkPainter.h"
#include "Lorvane/views/SessionRowSurface.h"
#include "Lorvane/views/SessionStyles.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/TabularDigits.h"

namespace lorvane {

namespace {

using Part = SidebarRowLayout::Part;

// Turns a computed row layout and the values to show into QPainter calls, with one set of static
// functions per kind of row. Nothing is kept between calls: rectangles come from the layout, fonts
// and scale from the context's metrics, colours from the session palette and the accent. Playlist
// and song rows paint their surface first, then artwork, then texts, because later strokes cover
// earlier ones. Render hints change only between save and restore, while the plain text painters
// leave their font and pen set, so a step that draws sets its own first.
void drawElided(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font, const QColor& color,
                int flags = Qt::AlignLeft | Qt::AlignVCenter) {
    painter.setFont(font);
    painter.setPen(color);
    // Measured with the same font the painter was just given, so the cut text fits the rectangle
    // it is drawn in. TextSingleLine then treats a line break inside the text as a space.
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, flags | Qt::TextSingleLine, shown);
}

// The secondary action look of "Load more" and the footer's switch: the fill and, where the style
// has one, the border.
void paintActionShape(QPainter& painter, const QRectF& rect, SessionStyles::Emphasis emphasis, bool hovered,
                      const SessionAccentPalette& accent) {
    // Sets pen and brush without restoring them and relies on the caller for antialiasing, so
    // callers wrap it in save and restore.
    painter.setPen(Qt::NoPen);
    painter.setBrush(SessionStyles::actionFill(emphasis, {.hovered = hovered}, accent));
    painter.drawRoundedRect(rect, 8, 8);
    const SessionBorder border = SessionStyles::actionBorder(emphasis);
    // A QPen of width 0 still draws a cosmetic one-pixel line, so a style without a border has to
    // skip the stroke altogether.
    if (border.width > 0) {
        painter.setPen(QPen(border.color, border.width));
        painter.setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so the half-unit inset keeps a border of width 1 inside
        // the fill: for a rect from 10 to 42 the path runs from 10.5 to 41.5 and the stroke covers
        // 10 to 42.
        painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
}

// Shares the centre of the given area and ignores its size: a side of 16 in a 32 square leaves 8
// on each side, and a side larger than the area would stick out.
QRectF centredSquare(const QRectF& around, double side) {
    return QRectF(around.center().x() - side / 2, around.center().y() - side / 2, side, side);
}

}  // namespace

void SidebarRowSurfacePainter::paint(QPainter& painter, const SidebarPaintContext& context, const QRectF& rect,
                                     bool selected, bool hovered, bool focused) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Selection wins over hover, so the pointer does not change the highlight of a selected row.
    if (selected) {
        painter.setBrush(SessionColors::withOpacity(SessionColors::selectionGrey, 0.58));
        painter.drawRoundedRect(rect, 8, 8);
    } else if (hovered) {
        painter.setBrush(SessionColors::withOpacity(SessionColors::hoverGrey, 0.32));
        painter.drawRoundedRect(rect, 8, 8);
    }
    painter.restore();
    // Drawn after the highlight so that it lies on top, and independently of it: a focused row
    // that is neither selected nor hovered still shows its ring.
    if (focused) SessionRowSurface::paintFocus(painter, rect, context.accent.color());
}

void SidebarTextRowPainter::paintHeading(QPainter& painter, const SidebarPaintContext& context,
                                         const SidebarRowLayout& layout, const SidebarItem& item) {
    const SidebarRowMetrics& metrics = context.metrics;
    // The text column includes the space under the heading. Taking it off leaves the area whose
    // bottom edge both title and count are aligned to.
    const QRectF line = layout.text.adjusted(0, 0, 0, -metrics.points(SidebarRowLayout::headingSpacing));
    // The measuring functions take the row's width with the trailing margin, so it is added back
    // to the surface, unscaled: a surface 216 wide is measured as 240. Both calls need the same
    // width, or the height would belong to a different wrapping.
    const QRectF rowRect = layout.surface.adjusted(0, 0, SidebarRowLayout::trailingMargin, 0);
    const double titleWidth = SidebarRowLayout::headingTitleWidth(item, rowRect.width(), metrics);
    const double titleHeight = SidebarRowLayout::headingTitleHeight(item, rowRect.width(), metrics);
    const QColor muted(SessionColors::mutedText);
    const QFontMetricsF titleMetrics(metrics.calloutMedium);
    const double lineHeight = titleMetrics.height();
    // The column is at most as wide as the title on one line, so a longer advance means that the
    // count's share of the row has narrowed it.
    const bool wraps = titleMetrics.horizontalAdvance(item.text) > titleWidth;
    painter.setPen(muted);
    if (!wraps) {
        // The extra unit of width keeps rounding from eliding a title whose column is exactly as
        // wide as its text.
        drawElided(painter, QRectF(line.left(), line.top(), titleWidth + 1, line.height()), item.text,
                   metrics.calloutMedium, muted, Qt::AlignLeft | Qt::AlignBottom);
    } else {
        // A longer title wraps: its lines fill the heading from the bottom of its line up.
        painter.setFont(metrics.calloutMedium);
        painter.drawText(QRectF(line.left(), line.bottom() - titleHeight, titleWidth + 1, titleHeight),
                         Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, item.text);
    }
    // The count stands on the title's first line.
    const double firstLineTop = wraps ? line.bottom() - titleHeight : line.bottom() - lineHeight;
    painter.setFont(metrics.callout);
    painter.setPen(muted);
    // The count starts one scaled spacing after the title column. With a line ending at 40 and
    // text 16 high, its top is 24 beside a one-line title and 8 beside a wrapped title 32 high.
    tamsel::TabularDigits::draw(painter,
                                QRectF(line.left() + titleWidth + metrics.points(SidebarRowLayout::spacing),
                                       firstLineTop, line.width() - titleWidth - metrics.points(SidebarRowLayout::spacing),
                                       lineHeight)
                                    .toRect(),
                                metrics.count(item.count));
}

void SidebarTextRowPainter::paintNote(QPainter& painter, const SidebarPaintContext& context,
                                      const SidebarRowLayout& layout, const SidebarItem& item) {
    const double padding = context.metrics.points(item.verticalPadding);
    painter.setFont(context.metrics.callout);
    painter.setPen(QColor(SessionColors::mutedText));
    // The item's own padding, scaled with the type, is taken off above and below, and the wrapped
    // text is centred in what remains. Nothing is elided here, so the row has to be high enough
    // for all lines.
    painter.drawText(layout.text.adjusted(0, padding, 0, -padding), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter,
                     item.text);
}

void SidebarTextRowPainter::paintMoveToEnd(QPainter& painter, const SidebarPaintContext& context,
                                           const SidebarRowLayout& layout, const SidebarItem& item) {
    painter.setFont(context.metrics.callout);
    painter.setPen(QColor(SessionColors::glyphGrey));
    painter.drawText(layout.text, Qt::AlignCenter, item.text);
}

void SidebarTextRowPainter::paintDayHeader(QPainter& painter, const SidebarPaintContext& context,
                                           const SidebarRowLayout& layout, const SidebarItem& item) {
    const SidebarRowMetrics& metrics = context.metrics;
    // The uneven trim puts the label nearer to the rows below it than to those above: in a column
    // 40 high at scale 1, it is centred between 16 and 32.
    drawElided(painter, layout.text.adjusted(0, metrics.points(16), 0, -metrics.points(8)), item.text,
               metrics.calloutMedium, QColor(SessionColors::mutedText));
}

void SidebarLoadMorePainter::paint(QPainter& painter, const SidebarPaintContext& context,
                                   const SidebarRowLayout& layout, const QString& text, bool hovered,
                                   bool focused) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    paintActionShape(painter, layout.button, SessionStyles::Emphasis::secondary, hovered, context.accent);
    if (focused) {
        // The keys' ring, in the accent, on the button's own edge: the list's edge would cut one
        // drawn outside it.
        painter.setPen(QPen(context.accent.color(), 1.5));
        painter.setBrush(Qt::NoBrush);
        // The inset is half the pen's width, so the stroke covers the outermost 1.5 units of the
        // button and nothing beyond. A wider pen needs a larger inset.
        const QRectF ring = layout.button.adjusted(0.75, 0.75, -0.75, -0.75);
        painter.drawRoundedRect(ring, 8, 8);
    }
    painter.setFont(context.metrics.body);
    painter.setPen(SessionStyles::actionForeground(SessionStyles::Emphasis::secondary, false));
    painter.drawText(layout.button, Qt::AlignCenter, text);
    painter.restore();
}

// Returns the title unchanged if it wraps to two lines or fewer at this width. The font and width
// must be those the title is drawn with, or the drawn text may wrap to a third line.
QString SidebarPlaylistRowPainter::shownTitle(const QString& title, const QFont& font, double width) {
    const QFontMetricsF metrics(font);
    // The added unit absorbs rounding in the measured height. With a line spacing of 16 the limit
    // is 33, so two lines of about 32 pass and three of about 48 do not.
    const double twoLines = 2 * metrics.lineSpacing() + 1;
    const auto height = [&](const QString& text) {
        // The height of 100000 stands for no limit, so the width alone decides where lines break.
        return metrics.boundingRect(QRectF(0, 0, width, 100000), Qt::TextWordWrap, text).height();
    };
    if (height(title) <= twoLines) return title;
    // The longest prefix that fits in two lines with its ellipsis.
    int keep = int(title.size());
    while (keep > 0 && height(title.left(keep) + QChar(0x2026)) > twoLines) --keep;
    return title.left(keep) + QChar(0x2026);
}

void SidebarPlaylistRowPainter::paint(QPainter& painter, const SidebarPaintContext& context,
                                      const SidebarRowLayout& layout, const Row& row) {
    const SidebarRowMetrics& metrics = context.metrics;
    SidebarRowSurfacePainter::paint(painter, context, layout.surface, row.selected, row.hovered, row.focused);
    ArtworkPainter::paint(painter, context.symbols, layout.artwork, row.artwork, row.title, {});
    QRectF text = layout.text;
    // Tests whether there is a count, not its value: an empty playlist shows 0, a row without a
    // count shows nothing.
    if (row.count) {
        const QString number = metrics.locale.toString(qulonglong(*row.count));
        const double width = tamsel::TabularDigits::width(metrics.callout, number);
        const QRectF& area = layout.count;
        painter.setFont(metrics.callout);
        painter.setPen(QColor(SessionColors::glyphGrey));
        // Right-aligned by hand: the rectangle starts one measured width left of the area's edge,
        // and the extra unit allows for rounding to whole pixels.
        tamsel::TabularDigits::draw(painter, QRectF(area.right() - width, area.top(), width + 1, area.height()).toRect(),
                                    number);
        // Beside the title, the count takes its own width and a gap of 4 from the text: a column
        // of 200 with a number 20 wide leaves 176 at scale 1. A stacked row keeps the full column.
        // This must come before shownTitle, which wraps to the reduced width.
        if (!layout.stacked) text.setRight(text.right() - width - metrics.points(4));
    }
    painter.setFont(metrics.body);
    painter.setPen(row.selected ? QColor(SessionColors::brightText) : QColor(SessionColors::mutedText));
    // A stacked title hangs from the top of its column; beside the artwork it is centred, whether
    // it has one line or two.
    const int alignment = layout.stacked ? Qt::AlignTop : Qt::AlignVCenter;
    painter.drawText(text, Qt::TextWordWrap | Qt::AlignLeft | alignment, shownTitle(row.title, metrics.body, text.width()));
}

void SidebarSongRowPainter::paint(QPainter& painter, const SidebarPaintContext& context,
                                  const SidebarRowLayout& layout, const Row& row) {
    const SidebarRowMetrics& metrics = context.metrics;
    SidebarRowSurfacePainter::paint(painter, context, layout.surface, row.selected, row.hovered, row.focused);
    ArtworkPainter::paint(painter, context.symbols, layout.artwork, row.artwork, row.title, {});
    // Both conditions are needed: the row must be under the pointer and the pointer must be on the
    // play control, not elsewhere in the row.
    if (row.hovered && row.hoveredPart == Part::play) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Black at 140 of 255, about 55 percent, dims the artwork so that the bright symbol stands
        // out on any picture.
        painter.setBrush(QColor(0, 0, 0, 140));
        painter.drawRoundedRect(layout.artwork, metrics.points(6), metrics.points(6));
        // A margin of 9 on each side leaves a symbol of 14 in an artwork square of 32.
        const double margin = metrics.points(9);
        tamsel::SymbolPainter::paint(painter, layout.artwork.adjusted(margin, margin, -margin, -margin),
                                     QStringLiteral("play.fill"), QColor(SessionColors::brightText), context.symbols);
        painter.restore();
    }
    drawElided(painter, layout.title, row.title, metrics.body, QColor(SessionColors::brightText));
    drawElided(painter, layout.credit, row.artist, metrics.callout, QColor(SessionColors::mutedText));
    if (!row.note.isEmpty()) drawElided(painter, layout.note, row.note, metrics.callout, QColor(SessionColors::glyphGrey));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the fill waits for the pointer; the ellipsis below is drawn in every state, so the
    // actions stay visible.
    if (row.hovered && row.hoveredPart == Part::more) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(SessionStyles::quietFill({.hovered = true}));
        painter.drawRoundedRect(layout.more, 8, 8);
    }
    const double margin = metrics.points(8);
    tamsel::SymbolPainter::paint(painter, layout.more.adjusted(margin, margin, -margin, -margin),
                                 QStringLiteral("ellipsis"), QColor(SessionColors::inactiveIconGrey), context.symbols);
    painter.restore();
}

// Uses the same title and credit rectangles as a song row, but paints no surface, hover state or
// actions symbol.
void SidebarStationHeaderPainter::paint(QPainter& painter, const SidebarPaintContext& context,
                                        const SidebarRowLayout& layout, const QString& title, const QString& subtitle,
                                        const QImage* artwork) {
    ArtworkPainter::paint(painter, context.symbols, layout.artwork, artwork, title, {});
    drawElided(painter, layout.title, title, context.metrics.body, QColor(SessionColors::brightText));
    drawElided(painter, layout.credit, subtitle, context.metrics.callout, QColor(SessionColors::mutedText));
}

void SidebarFooterPainter::paint(QPainter& painter, const SidebarPaintContext& context,
                                 const SidebarRowLayout& layout, const ContinuationFooterState& footer, bool hasToggle,
                                 bool toggleHovered) {
    const SidebarRowMetrics& metrics = context.metrics;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // An empty rectangle is how the layout says that this footer has no rail.
    if (!layout.rail.isEmpty()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(SessionColors::glyphGrey));
        const double dot = metrics.points(1);
        // Starts and stops one radius inside the rail so that no dot crosses its ends: a rail 20
        // high at scale 1 gets dots at 1, 7, 13 and 19. The scale must be above zero, or the step
        // would be zero and the loop would not end.
        for (double y = layout.rail.top() + dot; y <= layout.rail.bottom() - dot; y += metrics.points(6)) {
            painter.drawEllipse(QPointF(layout.rail.center().x(), y), dot, dot);
        }
    }
    const double symbol = metrics.points(16);
    tamsel::SymbolPainter::paint(painter, centredSquare(layout.artwork, symbol), QStringLiteral("infinity"),
                                 context.accent.color(), context.symbols);
    // Measures with the width and wrap flag used for drawing below, so that the heights that place
    // the texts match the lines drawn.
    const auto bounds = [&layout](const QFont& font, const QString& text) {
        return QFontMetricsF(font).boundingRect(QRectF(0, 0, layout.text.width(), 100000), Qt::TextWordWrap, text);
    };
    const QRectF titleBounds = bounds(metrics.body, footer.title);
    double textHeight = titleBounds.height();
    QRectF subtitleBounds;
    if (footer.subtitle) {
        subtitleBounds = bounds(metrics.callout, *footer.subtitle);
        textHeight += metrics.points(SidebarRowLayout::lineSpacing) + subtitleBounds.height();
    }
    // Centres title and subtitle as one block: heights of 20 and 16 with a gap of 4 make 40, so
    // the title starts 20 above the centre and the subtitle 24 below the title's top. A block
    // taller than the column overflows it equally at both ends.
    double y = layout.text.center().y() - textHeight / 2;
    painter.setFont(metrics.body);
    painter.setPen(QColor(SessionColors::brightText));
    painter.drawText(QRectF(layout.text.left(), y, layout.text.width(), titleBounds.height()), Qt::TextWordWrap,
                     footer.title);
    if (footer.subtitle) {
        y += titleBounds.height() + metrics.points(SidebarRowLayout::lineSpacing);
        painter.setFont(metrics.callout);
        painter.setPen(QColor(SessionColors::mutedText));
        painter.drawText(QRectF(layout.text.left(), y, layout.text.width(), subtitleBounds.height()), Qt::TextWordWrap,
                         *footer.subtitle);
    }
    if (hasToggle) {
        // The switch shows its state by emphasis alone: primary when on, secondary when off, with
        // the same symbol in both.
        const auto emphasis = footer.isOn ? SessionStyles::Emphasis::primary : SessionStyles::Emphasis::secondary;
        paintActionShape(painter, layout.toggle, emphasis, toggleHovered, context.accent);
        tamsel::SymbolPainter::paint(painter, centredSquare(layout.toggle, symbol), QStringLiteral("infinity"),
                                     SessionStyles::actionForeground(emphasis, false), context.symbols);
    }
    painter.restore();
}

void SidebarDropMarkPainter::paint(QPainter& painter, const SidebarPaintContext& context,
                                   const SidebarRowLayout& layout, const QRectF& rect, Mark mark) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor accent = context.accent.color();
    if (mark == Mark::ring) {
        painter.setPen(QPen(accent, 2));
        painter.setBrush(Qt::NoBrush);
        // The pen is 2 wide, so an inset of 1 keeps the whole ring on the surface.
        painter.drawRoundedRect(layout.surface.adjusted(1, 1, -1, -1), 8, 8);
    } else {
        // The bar lies inside the row's top edge and stops short of the trailing margin.
        painter.fillRect(QRectF(rect.left(), rect.top(), rect.width() - SidebarRowLayout::trailingMargin, 2), accent);
        if (mark == Mark::insertion) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(accent);
            // Centred on the bar, with its leading edge on the bar's.
            painter.drawEllipse(QRectF(rect.left(), rect.top() - 2, 6, 6));
        }
    }
    painter.restore();
}

}  // namespace lorvane
