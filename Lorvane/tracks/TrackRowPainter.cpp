// Drawing a song row.
#include "Lorvane/tracks/TrackRowPainter.h"

#include <QFontMetricsF>
#include <QPainterPath>

#include "Lorvane/tracks/ArtworkPainter.h"
#include "Lorvane/views/SessionRowSurface.h"
#include "Lorvane/views/SessionStyles.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/TabularDigits.h"

#include <cmath>

namespace lorvane {

namespace {

// Draws one song row from back to front: the row's surface and focus mark, then number, artwork,
// texts and duration, and the icon buttons last. Positions come from the layout and contents from
// the row state; the two text helpers return at once on an empty rectangle or text, which is how
// an absent piece is left out. They leave their font and pen set on the painter, so each sets both
// before drawing, while the play overlay and the buttons save and restore the painter around their
// changes.
void drawLine(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& color, const QString& text,
              Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    if (rect.isEmpty() || text.isEmpty()) return;
    painter.setFont(font);
    painter.setPen(color);
    // Drawn as plain characters: a title that looks like markup shows as written.
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, int(alignment) | Qt::TextSingleLine, shown);
}

// Digits in equal cells, right-aligned in the rectangle, so times line up down the list.
void drawDigits(QPainter& painter, const QRectF& rect, const QFont& font, const QColor& color, const QString& text) {
    if (rect.isEmpty() || text.isEmpty()) return;
    painter.setFont(font);
    painter.setPen(color);
    // The cell is measured from the text and placed back from the right edge: with right at 200
    // and a width of 30 it starts at 170. Nothing is elided here, so longer digits extend to the
    // left.
    const int width = tamsel::TabularDigits::width(font, text);
    const QRect cell(static_cast<int>(rect.right()) - width, static_cast<int>(rect.top()), width,
                     static_cast<int>(std::ceil(rect.height())));
    tamsel::TabularDigits::draw(painter, cell, text);
}

}  // namespace

void TrackRowPainter::paintIconButton(QPainter& painter, tamsel::PaintCache* symbols, const QRectF& area,
                                      const QString& symbol, const QColor& color, double symbolSize, bool hovered,
                                      bool pressed, bool enabled) {
    const QColor fill = SessionStyles::quietFill({.enabled = enabled, .pressed = pressed, .hovered = hovered});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A fully transparent fill draws no rounded background at all.
    if (fill.alpha() > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(area, 8, 8);
    }
    // Set after the fill is drawn, so the opacity for a disabled button affects only the symbol;
    // the restore below ends it.
    painter.setOpacity(SessionStyles::opacity(enabled));
    // Centred by half its side: an area 32 wide starting at 100 has its centre at 116, so a symbol
    // of 16 starts at 108.
    const QRectF glyph(area.center().x() - symbolSize / 2, area.center().y() - symbolSize / 2, symbolSize, symbolSize);
    tamsel::SymbolPainter::paint(painter, glyph, symbol, color, symbols);
    painter.restore();
}

void TrackRowPainter::paint(QPainter& painter, tamsel::PaintCache* symbols, const TrackRowLayout& layout,
                            const TrackRowState& state, const TrackRowMetrics& metrics, const Pointer& pointer,
                            const SessionAccentPalette& accent, const QImage* artwork) {
    using Part = TrackRowLayout::Part;
    SessionRowSurface::paint(painter, layout.row,
                             {.enabled = pointer.drawsSelectionSurface, .hovered = pointer.rowHovered,
                              .selected = state.selected});
    if (pointer.focused) SessionRowSurface::paintFocus(painter, layout.row, accent.color());
    const QColor muted(SessionColors::mutedText);
    // The dash stands for a song without a usable track number and is not a digit, so it is drawn
    // as ordinary text. An empty number takes the other branch, where drawDigits returns at once.
    if (state.number == QStringLiteral("\u2014")) {
        drawLine(painter, layout.number, metrics.numberFont, muted, state.number, Qt::AlignRight | Qt::AlignVCenter);
    } else {
        drawDigits(painter, layout.number, metrics.numberFont, muted, state.number);
    }

    ArtworkPainter::paint(painter, symbols, layout.play, artwork, state.title, {});
    // The overlay needs both the pointer on the artwork and a row that can play; otherwise the
    // artwork stays uncovered.
    if (pointer.hovered == Part::play && state.playEnabled) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        // A play area 36 wide gets corners of 8; from 56 upwards they are 12.
        const double radius = layout.play.width() >= 56 ? 12 : 8;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 122));
        painter.drawRoundedRect(layout.play, radius, radius);
        const QRectF glyph(layout.play.center().x() - 6.5, layout.play.center().y() - 6.5, 13, 13);
        // The dark copy goes first, one unit lower, so the bright symbol drawn next covers all but
        // its lower edge.
        tamsel::SymbolPainter::paint(painter, glyph.translated(0, 1), QStringLiteral("play.fill"), QColor(0, 0, 0, 77),
                                     symbols);
        tamsel::SymbolPainter::paint(painter, glyph, QStringLiteral("play.fill"), QColor(SessionColors::brightText),
                                     symbols);
        painter.restore();
    }

    drawLine(painter, layout.title, metrics.titleFont, QColor(SessionColors::brightText), state.title);
    // A copy, because the metrics are constant and shared by the row's other texts; the underline
    // lasts for this paint only.
    QFont credits = metrics.creditsFont;
    credits.setUnderline(pointer.hovered == Part::credits);
    drawLine(painter, layout.credits, credits, muted, state.creditLine());
    drawLine(painter, layout.resting, metrics.restingFont, accent.color(), state.resting);
    drawDigits(painter, layout.duration, metrics.durationFont, muted, state.duration);

    // Grows with the type scale as the texts do: at a scale of 1.5 the symbol is 24.
    const double symbol = 16 * metrics.scale;
    const struct {
        const QRectF& rect;
        Part part;
        const FeedbackButtonState& button;
    } buttons[] = {{layout.like, Part::like, state.feedback.like},
                   {layout.rest, Part::rest, state.feedback.rest},
                   {layout.dislike, Part::dislike, state.feedback.dislike}};
    for (const auto& b : buttons) {
        paintIconButton(painter, symbols, b.rect, b.button.symbol,
                        b.button.active ? accent.color() : inactiveIconColor(), symbol, pointer.hovered == b.part,
                        pointer.pressed == b.part);
    }
    // paintIconButton does not test for an empty area and would still draw a symbol around its
    // centre, so both optional buttons are checked here.
    if (!layout.more.isEmpty()) {
        paintIconButton(painter, symbols, layout.more, QStringLiteral("ellipsis"), inactiveIconColor(), symbol,
                        pointer.hovered == Part::more, pointer.pressed == Part::more);
    }
    if (!layout.entryActions.isEmpty()) {
        paintIconButton(painter, symbols, layout.entryActions, QStringLiteral("ellipsis"), muted, symbol,
                        pointer.hovered == Part::entryActions, pointer.pressed == Part::entryActions);
    }
}

}  // namespace lorvane
