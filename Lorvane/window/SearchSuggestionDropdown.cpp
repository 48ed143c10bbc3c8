// Painting and picking of the suggestion rows.
#include "Lorvane/window/SearchSuggestionDropdown.h"

#include "Lorvane/views/Localized.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/SessionContentMetrics.h"
#include "Lorvane/views/SessionStyles.h"

#include "TamselUI/RoundedFill.h"
#include "TamselUI/PaintCache.h"
#include "TamselUI/SymbolPainter.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <numeric>
#include <utility>

namespace lorvane {

namespace {

// Draws the suggestion rows and the status row from a copied state and turns a click into the
// search term of the row under it. Painting, hit testing and the frames given to assistive
// technology share the geometry of panelRect and rowRect, so what is seen, clicked and read out
// stays in step. A mouse press only remembers its row; the release goes through pressItem, the one
// place that emits the pick. Hover and press indexes refer to rows of the current state.
const QColor panelFill(42, 44, 49);

}  // namespace

SearchSuggestionDropdown::SearchSuggestionDropdown(QWidget* host) : QWidget(host) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Without tracking, Qt sends move events only while a button is held, and hovering would
    // highlight nothing.
    setMouseTracking(true);
    setAccessibleName(tr("Search suggestions"));
    setFont(SessionContentMetrics::bodyFont());
    // Starts hidden, and setState only resizes and repaints, so showing the widget is left to its
    // owner.
    hide();
}

namespace {

// Gives the first highlighted row, or -1 when none is.
int highlightedIndex(const SearchFieldState& state) {
    for (int index = 0; index < static_cast<int>(state.rows.size()); ++index) {
        if (state.rows[static_cast<std::size_t>(index)].highlighted) return index;
    }
    return -1;
}

}  // namespace

void SearchSuggestionDropdown::setState(const SearchFieldState& state) {
    // Both comparisons need the old rows, so they come before state_ is overwritten. Changed rows
    // count as a moved highlight even at the same index, since that index may now stand for
    // another suggestion.
    const bool rowsChanged = state.rows != state_.rows;
    const bool highlightMoved = rowsChanged || highlightedIndex(state) != highlightedIndex(state_);
    state_ = state;
    // A shorter list can leave the hover past its end. pressed_ needs no such reset: a release
    // compares it with rowAt, which gives only existing rows.
    if (hovered_ >= static_cast<int>(state_.rows.size())) hovered_ = -1;
    resize(width(), state_.dropdownHeight + 2 * shadowMargin);
    update();
    if (rowsChanged) PaintedItemsAccessible::itemsChanged(this);
    // The keys stay in the field, so a reader is told which suggestion they now stand on.
    if (highlightMoved && highlightedIndex(state_) >= 0) {
        PaintedItemsAccessible::itemCurrent(*this, *this, highlightedIndex(state_));
    }
}

// The panel does not scroll, so every row is in view: three rows give 0, 1, 2.
std::vector<int> SearchSuggestionDropdown::itemsInView() const {
    std::vector<int> shown(state_.rows.size());
    std::iota(shown.begin(), shown.end(), 0);
    return shown;
}

std::optional<PaintedItem> SearchSuggestionDropdown::paintedItem(int index) const {
    if (index < 0 || index >= static_cast<int>(state_.rows.size())) return std::nullopt;
    const SearchFieldState::Row& row = state_.rows[static_cast<std::size_t>(index)];
    // The widget itself takes no focus, so the highlighted row is reported as both selected and
    // focused.
    return PaintedItem{.name = row.displayTerm,
                       .rect = rowRect(index),
                       .selected = row.highlighted,
                       .focused = row.highlighted};
}

void SearchSuggestionDropdown::pressItem(int index, int part) {
    // Rows have no separate parts, so only a negative part, meaning the row itself, is accepted.
    if (part >= 0 || index < 0 || index >= static_cast<int>(state_.rows.size())) return;
    emit picked(state_.rows[static_cast<std::size_t>(index)].searchTerm);
}

QRect SearchSuggestionDropdown::panelRect() const {
    // The height comes from the state and the width from the widget: a widget 400 wide has a panel
    // 364 wide, starting at 18.
    return QRect(shadowMargin, shadowMargin, width() - 2 * shadowMargin, state_.dropdownHeight);
}

QRect SearchSuggestionDropdown::rowRect(int index) const {
    const QRect panel = panelRect();
    return QRect(panel.left() + SearchFieldState::inset,
                 panel.top() + SearchFieldState::inset + index * SearchFieldState::rowHeight,
                 panel.width() - 2 * SearchFieldState::inset, SearchFieldState::rowHeight);
}

// Rows adjoin without gaps, so at most one holds the point. The shadow margin, the inset and the
// status row give -1.
int SearchSuggestionDropdown::rowAt(QPoint point) const {
    for (int index = 0; index < static_cast<int>(state_.rows.size()); ++index) {
        if (rowRect(index).contains(point)) return index;
    }
    return -1;
}

void SearchSuggestionDropdown::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect panel = panelRect();
    // A soft shadow, 6 down, fading over 12.
    for (int step = 12; step > 0; step -= 2) {
        QColor shadow(0, 0, 0);
        // Six layers from widest to narrowest add up towards the panel: the alpha is about 0.003
        // at step 12 and 0.034 at step 2.
        shadow.setAlphaF(0.24 * 2.0 / 12.0 * (1.0 - step / 13.0));
        // The lowest layer ends 6 + 12 = 18 below the panel, exactly shadowMargin; a larger shift
        // or spread would be cut off at the widget's edge.
        tamsel::fillRounded(painter, QRectF(panel.translated(0, 6)).adjusted(-step, -step, step, step), 16 + step,
                            shadow);
    }
    tamsel::fillRounded(painter, panel, 16, panelFill);
    tamsel::strokeRoundedInside(painter, panel, 16, QColor(SessionColors::separatorGrey), 1);

    const QFontMetrics metrics(font());
    tamsel::PaintCache* const symbols = tamsel::PaintCache::of(this);
    for (int index = 0; index < static_cast<int>(state_.rows.size()); ++index) {
        const SearchFieldState::Row& row = state_.rows[static_cast<std::size_t>(index)];
        const QRect bounds = rowRect(index);
        // One fill per row: the highlight wins over the press, and the press over the hover.
        if (row.highlighted) {
            tamsel::fillRounded(painter, bounds, 8, QColor(SessionColors::selectionGrey));
        } else if (index == pressed_) {
            tamsel::fillRounded(painter, bounds, 8, SessionColors::opaque(SessionColors::pressedGrey));
        } else if (index == hovered_) {
            tamsel::fillRounded(painter, bounds, 8, SessionColors::opaque(SessionColors::hoverGrey));
        }
        const QRect content = bounds.adjusted(12, 0, -12, 0);
        const int side = metrics.height();
        tamsel::SymbolPainter::paint(painter, QRectF(content.left(), bounds.center().y() - side / 2.0, side, side),
                                     QStringLiteral("magnifyingglass"), QColor(SessionColors::mutedText), symbols);
        int trailing = content.right();
        if (row.highlighted) {
            const int returnSide = side - 2;
            tamsel::SymbolPainter::paint(
                painter, QRectF(trailing - returnSide, bounds.center().y() - returnSide / 2.0, returnSide, returnSide),
                QStringLiteral("return"), QColor(SessionColors::mutedText), symbols);
            // The text gives way to the return symbol: with a font height of 18 the symbol is 16
            // wide, and the text loses 24.
            trailing -= returnSide + 8;
        }
        const QRect textRect(content.left() + side + 12, bounds.top(), trailing - content.left() - side - 12,
                             bounds.height());
        painter.setPen(SessionColors::opaque(SessionColors::brightText));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(row.displayTerm, Qt::ElideRight, textRect.width()));
    }
    if (state_.status != SearchFieldState::Status::none) {
        // Follows the last row directly, or takes the first row's place when there are none. The
        // 12 on each side lines it up with the rows' content.
        const QRect status(panel.left() + SearchFieldState::inset + 12,
                           panel.top() + SearchFieldState::inset +
                               static_cast<int>(state_.rows.size()) * SearchFieldState::rowHeight,
                           panel.width() - 2 * SearchFieldState::inset - 24, SearchFieldState::statusRowHeight);
        painter.setPen(QColor(SessionColors::mutedText));
        QRect textRect = status;
        if (state_.status == SearchFieldState::Status::loading) {
            // A small still spinner: three dots fading, in place of the platform's indicator.
            const int side = 12;
            for (int dot = 0; dot < 3; ++dot) {
                QColor color = QColor(SessionColors::mutedText);
                // The dots have alpha 0.4, 0.7 and 1.0 from left to right.
                color.setAlphaF(0.4 + 0.3 * dot);
                painter.setBrush(color);
                painter.setPen(Qt::NoPen);
                painter.drawEllipse(QRectF(status.left() + dot * 5, status.center().y() - 2, 4, 4));
            }
            textRect.setLeft(status.left() + side + 8 + 4);
            // The dots turned the pen off, and text drawn without a pen would not show.
            painter.setPen(QColor(SessionColors::mutedText));
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, tr("Loading search suggestions…"));
        } else {
            painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, tr("Search suggestions unavailable"));
        }
    }
}

void SearchSuggestionDropdown::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressed_ = rowAt(event->position().toPoint());
    update();
}

void SearchSuggestionDropdown::mouseMoveEvent(QMouseEvent* event) {
    const int row = rowAt(event->position().toPoint());
    // Repaints only when the pointer crosses into another row, not at each move.
    if (row != hovered_) {
        hovered_ = row;
        setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void SearchSuggestionDropdown::leaveEvent(QEvent*) {
    hovered_ = -1;
    update();
}

// Picking on release, as a button does: the press may end outside the row.
void SearchSuggestionDropdown::mouseReleaseEvent(QMouseEvent* event) {
    // A release of any button ends the press, wherever it lands, so no row stays drawn as pressed.
    const int pressed = std::exchange(pressed_, -1);
    update();
    // Pressing row 1 and releasing over row 2 picks nothing.
    if (event->button() != Qt::LeftButton || pressed < 0 || rowAt(event->position().toPoint()) != pressed) return;
    pressItem(pressed, -1);
}

}  // namespace lorvane
