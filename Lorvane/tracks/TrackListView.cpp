// The song list's painting, hit-testing, selection, band, menu, keys and drags.
#include "Lorvane/views/TextScale.h"
#include "Lorvane/tracks/TrackListView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QResizeEvent>
#include <QShowEvent>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Lorvane/tracks/ArtworkGeometry.h"
#include "Lorvane/tracks/MusicDragMimeData.h"
#include "Lorvane/tracks/MusicDrop.h"
#include "Lorvane/tracks/TrackActionsMenu.h"
#include "Lorvane/views/ItemIdentity.h"
#include "Lorvane/views/KeyRegion.h"
#include "Lorvane/views/ListKeys.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/ScrollReveal.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/SessionTheme.h"
#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/TextStyle.h"
#include "TamselUI/PaintCache.h"

namespace lorvane {

namespace {

// Paints songs as rows and turns pointer, keyboard and screen reader input into actions on the
// models. Rows are addressed by number, and their geometry comes from two heights and the sorted
// list of resting rows, so painting, hit-testing and accessibility share rowTop and rowRect. Since
// the source can change before the item model hears of it, event() refreshes the model ahead of
// paints and input. A paint records the state and identity of the rows it drew: refresh() compares
// against those states to find changed rows, and a model reset uses the identities to keep the
// scroll place.
constexpr int artworkRole = Qt::UserRole + 1;

// The widths add up to the edge 12, the symbol 16, a gap of 6, the text and the edge 12 again, so
// the text starts at 34 and gets the full width less 46. A title measuring 100 makes an image 146
// wide, or 292 pixels at scale 2. A long title is elided at 320, which bounds the image.
QImage dragImage(const QString& title, double scale) {
    const QFont font = tamsel::textStyleFont(tamsel::TextStyle::body, QFont::Normal);
    const QFontMetricsF metrics(font);
    const QString shown = metrics.elidedText(title, Qt::ElideRight, 320);
    const QSizeF size(12 + 16 + 6 + metrics.horizontalAdvance(shown) + 12, 12 + std::max(16.0, metrics.height()) + 12);
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    // Set before the painter opens, so the drawing below stays in logical units while the image
    // holds the screen's full pixels.
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1C1D20));
    painter.drawRoundedRect(QRectF(QPointF(), size), 8, 8);
    const double middle = size.height() / 2;
    tamsel::SymbolPainter::paint(painter, QRectF(12, middle - 8, 16, 16), QStringLiteral("music.note"),
                                 QColor(0xF4F4F5), nullptr);
    painter.setFont(font);
    painter.setPen(QColor(0xF4F4F5));
    painter.drawText(QRectF(34, 12, size.width() - 46, size.height() - 24), Qt::AlignLeft | Qt::AlignVCenter, shown);
    return image;
}

}  // namespace

// The callbacks given to model_ read source_ when asked, so a row number must be valid for the
// source at that moment. Without a marquee target, marquee_ is taken from noMarquee_, which lets
// the band code run without null checks; mousePressEvent then leaves bandPress_ false. The signal
// handlers below keep the row caches, the resting rows and the height in step with the item model.
TrackListView::TrackListView(Parts parts, Options options, QWidget* parent)
    : QWidget(parent),
      source_(parts.source),
      models_(parts.models),
      marqueeTarget_(parts.marquee),
      artwork_(parts.artwork),
      rowActions_(std::move(parts.rowActions)),
      options_(options),
      model_([this] { return source_.shape(); },
             [this](int row, int role) -> QVariant {
                 const Track& track = source_.track(row);
                 switch (role) {
                     case Qt::DisplayRole:
                     case Qt::AccessibleTextRole: return QString::fromStdString(track.title);
                     // Tooltips are rich text when they look like it: escaped, they read as written.
                     case Qt::ToolTipRole: return QString::fromStdString(track.title).toHtmlEscaped();
                     case artworkRole:
                         return track.artworkURL ? QString::fromStdString(track.artworkURL->absoluteString()) : QString();
                     default: return {};
                 }
             }),
      metrics_(TrackRowMetrics::standard()),
      rowHeight_(static_cast<int>(metrics_.rowHeight(false))),
      restingExtra_(static_cast<int>(metrics_.rowHeight(true)) - rowHeight_),
      marquee_(marqueeTarget_ ? *marqueeTarget_ : noMarquee_) {
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    ringsItsCurrentItem(*this, *this);
    // The arrows move between the rows, which the window's arrow rule cannot see.
    setProperty(ownsArrowKeysProperty, true);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setAccessibleName(tr("Songs"));
    restTimer_.setSingleShot(true);
    // By the time this fires a rest may have ended, so the resting rows are worked out again,
    // which also arms the timer for the next end. The repaint is needed even when no height
    // changed.
    connect(&restTimer_, &QTimer::timeout, this, [this] {
        if (placeRestingRows()) fitHeight();
        update();
    });
    connect(&models_, &TrackRowModels::changed, this, &TrackListView::scheduleRefresh);
    auto resize = [this] {
        placeRestingRows();
        fitHeight();
    };
    // The anchors must be taken before the reset: they need the old row tops and the painted
    // identities, and the handler below clears both.
    connect(&model_, &QAbstractItemModel::modelAboutToBeReset, this, &TrackListView::takeAnchors);
    connect(&model_, &QAbstractItemModel::modelReset, this, [this, resize] {
        // Another list: the band's rows are gone and the pointer names nothing any more.
        if (marquee_.checkpoint()) marquee_.cancel(true);
        hoveredRow_ = pressedRow_ = -1;
        // Another list keeps the keyboard's row only on the song or entry it stood for.
        currentRow_.reset();
        // The identity outlives the row number, so the row is looked up afresh in the new list. No
        // scrolling or announcement happens here, unlike in setCurrentRow.
        for (int row = 0, count = readableCount(); currentID_ && row < count; ++row) {
            if (source_.selectionID(row) == *currentID_) currentRow_ = row;
        }
        pictures_.clear();
        shown_.clear();
        shownIDs_.clear();
        // Heights are settled before keepAnchor runs, because it measures how far a row moved with
        // the new rowTop.
        resize();
        keepAnchor();
    });
    connect(&model_, &QAbstractItemModel::rowsInserted, this, resize);
    connect(&model_, &QAbstractItemModel::rowsRemoved, this, [this, resize] {
        if (marquee_.checkpoint()) marquee_.cancel(true);
        // Row numbers after the removed rows have shifted, so the current row is found again by
        // identity before the caches are cut to the new count.
        placeCurrentRow();
        shown_.erase(shown_.lower_bound(model_.rowCount()), shown_.end());
        shownIDs_.erase(shownIDs_.lower_bound(model_.rowCount()), shownIDs_.end());
        resize();
    });
    connect(&model_, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& top, const QModelIndex& bottom) {
        update(rowRect(top.row()).united(rowRect(bottom.row())));
        PaintedItemsAccessible::itemsChanged(this);
    });
    placeRestingRows();
    setFixedHeight(sizeHint().height());
}

// Runs after anything that can change a row's height or the row count. The fitted height is
// remembered so that layouts are disturbed just when it differs. A windowed list keeps the size it
// is given and updates its size hint alone; the repaint is asked for in both cases, since rows may
// have moved within an equal height.
void TrackListView::fitHeight() {
    const int height = contentHeight();
    if (height != fittedHeight_) {
        fittedHeight_ = height;
        updateGeometry();
        if (!windowed_) setFixedHeight(sizeHint().height());
    }
    update();
}

// Rebuilds the sorted list of resting rows that rowTop and rowRect search, and tells whether it
// changed so that the caller can refit the height. Rows are visited in ascending order, which the
// binary searches depend on. The timer is armed even when the list is the same, as the earliest
// end may be a new one.
bool TrackListView::placeRestingRows() {
    std::vector<int> resting;
    std::optional<Date> earliestEnd;
    const Date now = models_.now();
    // The list may already be shorter than the rows the item model still holds.
    // A library of 200,000 songs with none resting is not asked row by row at every reset.
    const int count = models_.anyResting(now) ? std::min(model_.rowCount(), source_.shape().count) : 0;
    for (int row = 0; row < count; ++row) {
        const auto preference = models_.preference(source_.track(row));
        if (!preference || !preference->restingUntil || !(now < *preference->restingUntil)) continue;
        resting.push_back(row);
        if (!earliestEnd || *preference->restingUntil < *earliestEnd) earliestEnd = preference->restingUntil;
    }
    // A row shrinks back when its rest ends, also off screen.
    if (earliestEnd) armRestTimer(*earliestEnd);
    if (resting == restingRows_) return false;
    restingRows_ = std::move(resting);
    return true;
}

// The top of a row in content coordinates, before scrolling. The lower bound counts resting rows
// strictly above, so a row's own extra height does not push it down. With a row height of 50,
// separatorRoom 1, restingExtra_ 20 and rows 2 and 5 resting, row 5 starts at 5 * 51 + 1 * 20 =
// 275. Being one past the last row is allowed: contentHeight uses that as the height of the rows.
int TrackListView::rowTop(int row) const {
    const auto tallerAbove = std::lower_bound(restingRows_.begin(), restingRows_.end(), row) - restingRows_.begin();
    return row * (rowHeight_ + separatorRoom) + static_cast<int>(tallerAbove) * restingExtra_;
}

// Finds a row by binary search over rowTop, as resting rows make a plain division wrong. The
// answer covers the separator under the row, and an offset past the end gives the last row, so
// callers that need a true hit check rowRect too. With the numbers of rowTop's example, row 4
// starts at 224 and ends before 274; offset 274 still answers 4.
int TrackListView::rowAtOffset(int y) const {
    const int count = model_.rowCount();
    if (y < 0 || count == 0) return -1;
    // The last row whose top is at or above y.
    int low = 0;
    int high = count - 1;
    while (low < high) {
        // Rounded up on purpose: with low 3 and high 4, rounding down would try 3 again and the
        // loop would not end when row 3 fits.
        const int middle = (low + high + 1) / 2;
        if (rowTop(middle) <= y) {
            low = middle;
        } else {
            high = middle - 1;
        }
    }
    return low;
}

// With endsTheBand set the list keeps a bottom margin and a minimum height. A press in that room
// hits no row, so it can start a band there.
int TrackListView::contentHeight() const {
    if (!options_.endsTheBand) return rowTop(model_.rowCount());
    return std::max(minimumHeight, rowTop(model_.rowCount()) + bottomMargin);
}

QSize TrackListView::sizeHint() const { return {640, contentHeight()}; }

// Unwindowed, the widget is as tall as its content and rows are drawn from offset 0. Windowed, the
// size limits are lifted and setScrollOffset chooses which rows are drawn. Going back must clear
// the offset, or the rows would be drawn shifted in the full-height widget.
void TrackListView::setWindowed(bool windowed) {
    if (windowed == windowed_) return;
    windowed_ = windowed;
    if (windowed_) {
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        scrollOffset_ = 0;
        setFixedHeight(sizeHint().height());
    }
    update();
}

// Negative offsets become 0, but there is no upper limit here; the caller keeps to the content
// height. Hover is dropped because another row now lies under a pointer that did not move.
void TrackListView::setScrollOffset(int offset) {
    offset = std::max(0, offset);
    if (offset == scrollOffset_) return;
    scrollOffset_ = offset;
    if (hoveredRow_ >= 0) setHover(-1, TrackRowLayout::Part::none);
    update();
    PaintedItemsAccessible::itemsChanged(this);
}

// Converts to widget coordinates by taking off scrollOffset_, so a row scrolled above the window
// has a negative top. The separator is not part of the rectangle.
QRect TrackListView::rowRect(int row) const {
    const bool resting = std::binary_search(restingRows_.begin(), restingRows_.end(), row);
    return {0, rowTop(row) - scrollOffset_, width(), rowHeight_ + (resting ? restingExtra_ : 0)};
}

int TrackListView::rowAt(const QPoint& point) const {
    if (point.x() < 0 || point.x() >= width()) return -1;
    const int row = rowAtOffset(point.y() + scrollOffset_);
    // The separator under a row and the room under the last one belong to no row.
    return row >= 0 && rowRect(row).contains(point) ? row : -1;
}

// Recomputed at every call rather than cached, so that a hit test sees the rest, duration and
// options as they are now. The row must be below the source's count.
TrackRowLayout TrackListView::layoutOf(int row) const {
    const Track& track = source_.track(row);
    const auto preference = models_.preference(track);
    const bool resting = preference && preference->restingUntil && models_.now() < *preference->restingUntil;
    return TrackRowLayout::compute(rowRect(row),
                                   {.showsTrackNumber = options_.showsTrackNumber,
                                    .hasDuration = track.duration.has_value(),
                                    .isEmbedded = options_.isEmbedded,
                                    .hasEntryActions = static_cast<bool>(rowActions_)},
                                   metrics_, resting);
}

// The preference and credits passed here by pointer are locals, so they are good for the length of
// this call and must not be kept by what it returns.
TrackRowState TrackListView::stateOf(int row) const {
    const Track& track = source_.track(row);
    const auto preference = models_.preference(track);
    const TrackCredits credits = models_.credits(track);
    return TrackRowState::of({.track = &track,
                              .preference = preference ? &*preference : nullptr,
                              .credits = &credits,
                              .now = models_.now(),
                              .showsTrackNumber = options_.showsTrackNumber,
                              .selected = models_.isSelected(track, source_.occurrence(row)),
                              .canPlay = models_.canPlay(),
                              .isPreparing = models_.isPreparing(),
                              .locale = locale()});
}

void TrackListView::scheduleRefresh() { refreshes_.schedule(); }

void TrackListView::refreshUnlessHidden() {
    // A page the window hides would read its whole source again at every like; it reads it once
    // when shown instead. A list in no shown window (one being built) reads at once.
    const QWidget* shownIn = window();
    if (!isVisible() && shownIn != this && shownIn->isVisible()) {
        refreshOnShow_ = true;
        return;
    }
    refreshOnShow_ = false;
    refresh();
}

// The model is refreshed first since the steps after it read rows by number. The shape is compared
// before and after because a change of shape concerns the accessible items as a whole, while a
// like or a selection changes single rows and is found by comparing painted states.
void TrackListView::refresh() {
    const RevisionListModel::Shape before = model_.shape();
    model_.refresh();
    placeCurrentRow();
    // A rest that starts or ends changes its row's height, and the rows under it move.
    if (placeRestingRows()) fitHeight();
    if (!(model_.shape() == before)) PaintedItemsAccessible::itemsChanged(this);
    // Other row contents (a like, the selection, the play gate) have no shape: the rows in view
    // that show something else now are changed rows, told in runs of neighbours.
    const int count = readableCount();
    // Entries past the readable count go first: stateOf below would otherwise ask the source for a
    // row it no longer has.
    shown_.erase(shown_.lower_bound(count), shown_.end());
    shownIDs_.erase(shownIDs_.lower_bound(count), shownIDs_.end());
    int first = -1;
    int last = -1;
    // Neighbouring changes are gathered into one report. If rows 3, 4 and 7 changed, reaching 7
    // reports 3 to 4, and the line after the loop reports 7 alone. The new state is stored before
    // the report, so the next refresh compares with what is now true.
    for (auto& [row, shown] : shown_) {
        TrackRowState state = stateOf(row);
        if (state == shown) continue;
        shown = std::move(state);
        if (first >= 0 && row != last + 1) model_.rowsChanged(first, last);
        if (first < 0 || row != last + 1) first = row;
        last = row;
    }
    if (first >= 0) model_.rowsChanged(first, last);
}

// Differences under 0.01 are ignored, so a font event that leaves the size alone costs nothing
// more. The metrics come first because placeRowHeights reads them. Pictures are dropped since
// artworkFor asks for them at a size that depends on the scale.
void TrackListView::takeTypeScale() {
    const double scale = TextScale::of(*this);
    if (std::abs(scale - metrics_.scale) < 0.01) return;
    metrics_ = TrackRowMetrics::standard(scale);
    placeRowHeights();
    pictures_.clear();
    fitHeight();
}

// Both heights are cut to whole numbers before the difference is taken, so plain plus extra equals
// the resting height exactly: 56.6 and 74.4 give 56 and 18, adding up to 74. Returns whether
// either value changed, which tells resizeEvent to refit.
bool TrackListView::placeRowHeights() {
    const TrackRowLayout::Options options{.showsTrackNumber = options_.showsTrackNumber,
                                          .isEmbedded = options_.isEmbedded,
                                          .hasEntryActions = static_cast<bool>(rowActions_)};
    const int plain = static_cast<int>(TrackRowLayout::height(width(), options, metrics_, false));
    const int extra = static_cast<int>(TrackRowLayout::height(width(), options, metrics_, true)) - plain;
    if (plain == rowHeight_ && extra == restingExtra_) return false;
    rowHeight_ = plain;
    restingExtra_ = extra;
    return true;
}

void TrackListView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A stacked row's buttons move to a line of their own when the list gets too narrow for them.
    if (event->size().width() != event->oldSize().width() && placeRowHeights()) fitHeight();
}

void TrackListView::updateRow(int row) {
    if (row >= 0 && row < model_.rowCount()) update(rowRect(row));
}

// One row fewer than fits, so a page step keeps a row of the former page in view: 510 visible
// units at 51 a row hold 10 rows and step by 9. The taller resting rows are not counted, and a
// hidden or tiny list still steps by 1.
int TrackListView::rowsPerPage() const {
    const int shown = visibleRegion().boundingRect().height();
    return std::max(1, shown / std::max(1, rowHeight_ + separatorRoom) - 1);
}

// The source may have shrunk before the item model learns of it, or grown before its rows are
// inserted. The smaller count is the one that is valid for both.
int TrackListView::readableCount() const { return std::min(model_.rowCount(), source_.shape().count); }

// Keeps the keyboard on the same song or entry when rows move. The common case, the identity still
// at its old number, is settled without a search. If the identity is gone the number is kept and
// clamped: with row 9 removed from a list of 10, the last row, 8, becomes current.
void TrackListView::placeCurrentRow() {
    if (!currentRow_) return;
    const int count = readableCount();
    if (currentID_ && *currentRow_ < count && source_.selectionID(*currentRow_) == *currentID_) return;
    for (int row = 0; currentID_ && row < count; ++row) {
        if (source_.selectionID(row) == *currentID_) {
            setCurrentRow(row);
            return;
        }
    }
    // Its song or entry went: the row that took its place is the keyboard's, else the last. An
    // emptied list keeps the song for the list that holds it again.
    if (count == 0) {
        // currentID_ is left set, so the reset handler can find the song once a list holds it
        // again.
        currentRow_.reset();
        return;
    }
    setCurrentRow(std::min(*currentRow_, count - 1));
}

// Runs while the old geometry still stands and records which rows were in view and where. The
// source may already hold the new list, so identities come from shownIDs_ and not from source_.
// The row being looked at is the hovered one, else the keyboard's row while focused, else the
// first row in view. A list resting at its very top takes no anchor in that last case and so stays
// at its top.
void TrackListView::takeAnchors() {
    anchors_.clear();
    const QRect visible = visibleRegion().boundingRect();
    if (visible.isEmpty() || shownIDs_.empty()) return;
    // The rows as they were painted: the row heights and rests still are the old list's.
    const auto inView = [&](int row) { return shownIDs_.contains(row) && rowRect(row).intersects(visible); };
    int looked = -1;
    if (hoveredRow_ >= 0 && inView(hoveredRow_)) {
        looked = hoveredRow_;
    } else if (currentRow_ && hasFocus() && inView(*currentRow_)) {
        looked = *currentRow_;
    } else if (visible.top() + scrollOffset_ > 0) {
        // Scrolled into, the list keeps the first row wholly in view, else the first in part.
        for (const auto& [row, id] : shownIDs_) {
            if (rowRect(row).top() >= visible.top()) {
                looked = row;
                break;
            }
        }
        if (looked < 0) looked = shownIDs_.rbegin()->first;
    }
    if (looked < 0) return;
    std::vector<int> rows;
    for (const auto& [row, id] : shownIDs_) {
        if (inView(row)) rows.push_back(row);
    }
    // Nearest to the row looked at comes first, so a neighbour can stand in when that row is gone.
    // With row 5 looked at and rows 3 to 7 in view the order is 5, 4, 6, 3, 7: the stable sort
    // leaves the upper row first among equals.
    std::stable_sort(rows.begin(), rows.end(), [looked](int a, int b) { return std::abs(a - looked) < std::abs(b - looked); });
    for (int row : rows) anchors_.push_back({shownIDs_.at(row), rowTop(row)});
}

// Looks for the best-ranked anchor that survived the reset and scrolls by the distance its row
// moved. One pass over the list with a hash lookup is enough, and it stops as soon as rank 0 is
// found. If two rows inserted above move an anchor's top from 510 to 612, the view follows by 102.
// If no anchor survived the distance is 0 and nothing scrolls.
void TrackListView::keepAnchor() {
    if (anchors_.empty()) return;
    std::unordered_map<TrackSelectionID, std::size_t> wanted;
    // emplace keeps the first rank of an identity met twice, which is the one nearest to the row
    // looked at.
    for (std::size_t i = 0; i < anchors_.size(); ++i) wanted.emplace(anchors_[i].id, i);
    std::size_t best = anchors_.size();
    int bestRow = -1;
    for (int row = 0, count = readableCount(); row < count && best > 0; ++row) {
        const auto found = wanted.find(source_.selectionID(row));
        if (found != wanted.end() && found->second < best) {
            best = found->second;
            bestRow = row;
        }
    }
    const int dy = bestRow >= 0 ? rowTop(bestRow) - anchors_[best].top : 0;
    anchors_.clear();
    if (dy != 0) ScrollReveal::follow(*this, dy);
}

// Moves the keyboard's row without scrolling or announcing it, for callers whose row is already in
// view; setCurrentRow adds both. Number and identity are set together, since placeCurrentRow
// relies on the identity to follow the row. The row must exist in the source. With no former row,
// before is -1, which updateRow ignores.
void TrackListView::noteCurrentRow(int row) {
    const int before = currentRow_.value_or(-1);
    currentRow_ = row;
    currentID_ = source_.selectionID(row);
    KeyRegion::identifyCurrent(*this, ItemIdentity::of(*currentID_));
    updateRow(before);
    updateRow(row);
}

// The model is refreshed first because this can be called outside event(). The first row with the
// identity wins; an empty or unknown identity falls back to the row nearest to the given point,
// and with no such row the current one stays.
void TrackListView::takeCurrent(const QString& identity, QPoint near) {
    model_.refresh();
    const int count = readableCount();
    for (int row = 0; !identity.isEmpty() && row < count; ++row) {
        if (ItemIdentity::of(source_.selectionID(row)) == identity) {
            noteCurrentRow(row);
            return;
        }
    }
    if (const std::optional<int> nearest = nearestInView(near)) noteCurrentRow(*nearest);
}

void TrackListView::setCurrentRow(int row) {
    noteCurrentRow(row);
    ScrollReveal::reveal(*this, rowRect(row));
    PaintedItemsAccessible::itemFocused(*this, *this, row);
}

const QImage* TrackListView::artworkFor(const Track& track) {
    return pictures_.picture(track.artworkURL, static_cast<int>(std::lround(TrackRowLayout::playSize * metrics_.scale)));
}

// Keeps a running timer unless the new end comes sooner, so both callers can offer their earliest
// end freely. The extra millisecond makes up for the cast: 0.4 ms left would become 0 and fire
// before the rest is over, where 1.4 becomes 1. An end already past arms nothing.
void TrackListView::armRestTimer(Date earliest) {
    const double seconds = earliest.timeIntervalSince(models_.now());
    if (!std::isfinite(seconds) || seconds <= 0) return;
    // Timers take at most about 24 days; a later end re-arms on the next paint.
    const int milliseconds = static_cast<int>(std::min(seconds * 1000 + 1, 2.0e9));
    if (!restTimer_.isActive() || restTimer_.remainingTime() > milliseconds) restTimer_.start(milliseconds);
}

// Draws the rows that touch the exposed area and records what they showed for refresh() and
// takeAnchors(). In an empty list rowAtOffset gives -1, so last is -1, first is 0 and the loop
// does not run.
void TrackListView::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRect(event->rect());
    const SessionAccentPalette accent = SessionTheme::paletteOf(this);
    tamsel::PaintCache* const symbols = tamsel::PaintCache::of(this);
    const int count = model_.rowCount();
    const int first = std::max(0, rowAtOffset(event->rect().top() + scrollOffset_));
    const int last = std::min(count - 1, rowAtOffset(event->rect().bottom() + scrollOffset_));
    std::optional<Date> earliestRestEnd;
    QColor separator(SessionColors::separatorGrey);
    separator.setAlphaF(0.55f);
    lastPaintedRows_ = 0;
    for (int row = first; row <= last; ++row) {
        const Track& track = source_.track(row);
        const TrackRowState& state = shown_[row] = stateOf(row);
        shownIDs_.insert_or_assign(row, source_.selectionID(row));
        const TrackRowLayout layout = TrackRowLayout::compute(rowRect(row),
                                                              {.showsTrackNumber = options_.showsTrackNumber,
                                                               .hasDuration = track.duration.has_value(),
                                                               .isEmbedded = options_.isEmbedded,
                                    .hasEntryActions = static_cast<bool>(rowActions_)},
                                                              metrics_, !state.resting.isEmpty());
        if (state.restEnds && (!earliestRestEnd || *state.restEnds < *earliestRestEnd)) earliestRestEnd = state.restEnds;
        const TrackRowPainter::Pointer pointer{
            .rowHovered = row == hoveredRow_,
            .hovered = row == hoveredRow_ ? hoveredPart_ : TrackRowLayout::Part::none,
            .pressed = row == pressedRow_ ? pressedPart_ : TrackRowLayout::Part::none,
            .drawsSelectionSurface = options_.drawsSelectionSurface,
            .focused = hasFocus() && currentRow_ == row};
        TrackRowPainter::paint(painter, symbols, layout, state, metrics_, pointer, accent, artworkFor(track));
        // A half-point line in the pixel under the row, every row's, the last included.
        painter.fillRect(QRectF(layout.row.left(), layout.row.bottom() + (separatorRoom - separatorThickness) / 2,
                                layout.row.width(), separatorThickness),
                         separator);
        // A row that comes on screen without artists from the library asks for them; the store
        // gathers the asks into batches and skips songs it already tried.
        if (models_.looksUpCredits() && models_.credits(track).needsLookup) models_.requestAttribution(track);
        ++lastPaintedRows_;
    }
    // Rows out of view are read again when they come into it; what they showed is not kept.
    if (const QRect visible = visibleRegion().boundingRect(); !visible.isEmpty() && !shown_.empty()) {
        const int top = rowAtOffset(visible.top() + scrollOffset_);
        const int bottom = rowAtOffset(visible.bottom() + scrollOffset_);
        shown_.erase(shown_.begin(), shown_.lower_bound(top));
        shown_.erase(shown_.upper_bound(bottom), shown_.end());
        shownIDs_.erase(shownIDs_.begin(), shownIDs_.lower_bound(top));
        shownIDs_.erase(shownIDs_.upper_bound(bottom), shownIDs_.end());
    }
    // A rest that ends while shown redraws its row then, without polling.
    if (earliestRestEnd) armRestTimer(*earliestRestEnd);

    // Drawn after the rows so that it lies over them. The rectangle is in widget coordinates, as
    // the press and pointer positions given to updateBand are.
    if (const auto& band = marquee_.rectangle()) {
        painter.setRenderHint(QPainter::Antialiasing);
        QColor fill = accent.color();
        fill.setAlphaF(0.12f);
        QColor stroke = accent.color();
        stroke.setAlphaF(0.85f);
        painter.setPen(QPen(stroke, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(band->x, band->y, band->width, band->height), 4, 4);
    }
}

// The early return makes the steps below run on a change of row or part and not at each pointer
// move, so a credit lookup is asked for once on entering the line. Row -1 with Part::none means no
// hover and clears the tooltip.
void TrackListView::setHover(int row, TrackRowLayout::Part part) {
    if (row == hoveredRow_ && part == hoveredPart_) return;
    using Part = TrackRowLayout::Part;
    // The pointer entering a credit line looks its song up at once.
    if (part == Part::credits && row >= 0 && models_.looksUpCredits()) {
        const Track& track = source_.track(row);
        if (models_.credits(track).needsLookup) models_.loadAttribution(track);
    }
    const int before = hoveredRow_;
    hoveredRow_ = row;
    hoveredPart_ = part;
    updateRow(before);
    updateRow(row);
    // Over the play button the hand appears under the same condition that activate checks, so it
    // shows when a click would act.
    const bool pointing = part == Part::play ? models_.canPlay() && !models_.isPreparing()
                                             : part == Part::credits || part == Part::entryActions;
    setCursor(pointing ? Qt::PointingHandCursor : Qt::ArrowCursor);
    if (row >= 0) {
        const TrackRowState state = stateOf(row);
        QString help;
        switch (part) {
            case Part::like: help = state.feedback.like.help; break;
            case Part::rest: help = state.feedback.rest.help; break;
            case Part::dislike: help = state.feedback.dislike.help; break;
            case Part::credits: help = state.creditLine(); break;
            case Part::play: help = state.playLabel; break;
            case Part::entryActions: help = entryActionsName(source_.track(row)); break;
            default: help = state.title; break;
        }
        setToolTip(help.toHtmlEscaped());
    } else {
        setToolTip({});
    }
}

// A move means one of three things, tried in order: drawing a band after a press beside the rows,
// starting a drag after a press on a row's own surface, or plain hover. A press on a button does
// not turn into a drag.
void TrackListView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (bandPress_) {
        if (!bandStarted_ && !TrackMarquee::startsBand({double(pressPosition_.x()), double(pressPosition_.y())},
                                                       {double(position.x()), double(position.y())})) {
            return;
        }
        bandStarted_ = true;
        updateBand(position, event->modifiers());
        return;
    }
    // The distance is the sum of both axes: with a start distance of 10, moving 6 across and 5
    // down begins the drag. The pressed row is forgotten before startDrag, which runs until the
    // drop, so a later release or move does not act on it again.
    if (pressedRow_ >= 0 && (event->buttons() & Qt::LeftButton) &&
        (position - pressPosition_).manhattanLength() >= QApplication::startDragDistance() &&
        pressedPart_ == TrackRowLayout::Part::row) {
        const int row = pressedRow_;
        pressedRow_ = -1;
        pressedPart_ = TrackRowLayout::Part::none;
        startDrag(row);
        return;
    }
    const int row = rowAt(position);
    TrackRowLayout::Part part = row >= 0 ? layoutOf(row).hit(event->position()) : TrackRowLayout::Part::none;
    if (part == TrackRowLayout::Part::credits) {
        // The link is the text, not the empty rest of its line.
        const TrackRowLayout layout = layoutOf(row);
        const double text = QFontMetricsF(metrics_.creditsFont).horizontalAdvance(stateOf(row).creditLine());
        if (event->position().x() > layout.credits.left() + std::min(text, layout.credits.width())) {
            part = TrackRowLayout::Part::row;
        }
    }
    setHover(row, part);
}

void TrackListView::leaveEvent(QEvent* event) {
    setHover(-1, TrackRowLayout::Part::none);
    QWidget::leaveEvent(event);
}

// A press on a row's surface selects at once, while a button waits for the release. A press beside
// the rows may begin a band, for which the row order is taken now, so the band works on one order
// even if the list changes meanwhile.
void TrackListView::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QWidget::mousePressEvent(event);
    setFocus(Qt::MouseFocusReason);
    pressPosition_ = event->position().toPoint();
    const int row = rowAt(pressPosition_);
    if (row < 0) {
        bandPress_ = marqueeTarget_ != nullptr;
        bandStarted_ = false;
        bandOrder_ = bandPress_ ? models_.rowOrder() : std::vector<TrackSelectionID>{};
        return;
    }
    pressedRow_ = row;
    // The hovered part is preferred since mouseMoveEvent has already narrowed the credit line to
    // its text. The layout decides when no move over this row came before the press.
    pressedPart_ = hoveredRow_ == row ? hoveredPart_ : layoutOf(row).hit(event->position());
    updateRow(row);
    if (pressedPart_ == TrackRowLayout::Part::row || pressedPart_ == TrackRowLayout::Part::none) {
        pressedPart_ = TrackRowLayout::Part::row;
        activate(row, TrackRowLayout::Part::row, event->modifiers());
    }
}

void TrackListView::mouseReleaseEvent(QMouseEvent* event) {
    if (bandPress_) {
        bandPress_ = false;
        if (bandStarted_) clearBand();
        bandStarted_ = false;
        return;
    }
    // The press is copied and cleared before anything acts, as an action may change the list or
    // open a menu. A release after a row press ends here: that row was selected at the press.
    const int row = pressedRow_;
    const auto part = pressedPart_;
    pressedRow_ = -1;
    pressedPart_ = TrackRowLayout::Part::none;
    updateRow(row);
    if (row < 0 || event->button() != Qt::LeftButton || part == TrackRowLayout::Part::row) return;
    // A button acts when released over itself.
    if (rowAt(event->position().toPoint()) == row && layoutOf(row).hit(event->position()) == part) {
        activate(row, part, event->modifiers());
    }
}

// The one path by which a click, a key and a screen reader's press act on a row, so the conditions
// checked here hold for all three. It ends by scheduling a refresh, which shows the effect of the
// action. The row must be below the source's count.
void TrackListView::activate(int row, TrackRowLayout::Part part, Qt::KeyboardModifiers modifiers) {
    using Part = TrackRowLayout::Part;
    // Copied: an action may change the list the song is read from.
    const Track track = source_.track(row);
    const std::optional<UUID> occurrence = source_.occurrence(row);
    switch (part) {
        case Part::play:
            if (models_.canPlay() && !models_.isPreparing()) models_.play(track, occurrence);
            break;
        case Part::like: models_.toggleLike(track); break;
        case Part::dislike: models_.toggleDislike(track); break;
        case Part::rest:
            // The button works both ways, and which way is read from the state at this moment, not
            // from the one last painted.
            if (stateOf(row).feedback.restEndsRest()) {
                models_.endRest(track);
            } else {
                models_.rest(track);
            }
            break;
        case Part::more: openMenu(row, mapToGlobal(layoutOf(row).more.bottomLeft().toPoint()), false); break;
        case Part::entryActions: openEntryActions(row, mapToGlobal(layoutOf(row).entryActions.bottomLeft().toPoint())); break;
        case Part::credits: models_.openCredit(track); break;
        case Part::row:
        case Part::none: {
            // Shift is tested before Control, so with both held the selection is extended.
            const TrackSelectionGesture gesture = modifiers & Qt::ShiftModifier     ? TrackSelectionGesture::extend
                                                  : modifiers & Qt::ControlModifier ? TrackSelectionGesture::toggle
                                                                                    : TrackSelectionGesture::replace;
            noteCurrentRow(row);
            models_.click(source_.selectionID(row), gesture, models_.rowOrder());
            break;
        }
    }
    scheduleRefresh();
}

// The menu deletes itself on closing. rowActions_ fills it by row number, and popup returns at
// once, so the caller goes on while the menu is open.
void TrackListView::openEntryActions(int row, const QPoint& globalPosition) {
    if (!rowActions_) return;
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->setAccessibleName(entryActionsName(source_.track(row)));
    rowActions_(*menu, row);
    lastEntryActions_ = menu;
    menu->popup(globalPosition);
}

QString TrackListView::entryActionsName(const Track& track) {
    return lorvane::format(lorvane::tr("Actions for %@"), {QString::fromStdString(track.title)});
}

void TrackListView::openMenu(int row, const QPoint& globalPosition, bool withEntryActions) {
    auto* menu = new TrackActionsMenu(source_.track(row), models_, this);
    // The context menu, which the keyboard reaches too, also holds the entry's own actions.
    if (rowActions_ && withEntryActions) {
        menu->addSeparator();
        rowActions_(*menu, row);
    }
    menu->popup(globalPosition);
}

// Opened by a key, the menu belongs to the keyboard's row wherever the pointer is; event() has
// just refreshed the model and placed that row again. With no such row nothing opens.
void TrackListView::contextMenuEvent(QContextMenuEvent* event) {
    const int row = event->reason() == QContextMenuEvent::Mouse ? rowAt(event->pos()) : currentRow_.value_or(-1);
    if (row < 0) return;
    // The menu acts on this song alone and leaves the selection as it is.
    openMenu(row, event->globalPos(), true);
}

// The song is copied because exec blocks until the drop, and the list can change in that time. The
// refresh is scheduled before exec for the same reason. The drag takes ownership of the MIME data;
// moving is offered too, but copying is the default action.
void TrackListView::startDrag(int row) {
    const Track track = source_.track(row);
    MusicDrag payload = models_.dragPayload(track, source_.occurrence(row), models_.rowOrder());
    auto* data = new MusicDragMimeData(std::move(payload), models_.dragLog(), models_.artworkTrust());
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(QPixmap::fromImage(dragImage(QString::fromStdString(track.title), devicePixelRatioF())));
    scheduleRefresh();
    MusicDrop::dragEnded(drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction), models_.dragLog());
}

// The rows a band can touch now, keyed by identity and placed in the same widget coordinates as
// the pointer. Rows out of view are left out, and an empty or hidden list gives an empty map.
TrackMarqueePolicy::RowFrames TrackListView::visibleFrames() {
    TrackMarqueePolicy::RowFrames frames;
    const QRect visible = visibleRegion().boundingRect();
    const int count = model_.rowCount();
    if (count == 0 || visible.isEmpty()) return frames;
    const int first = std::max(0, rowAtOffset(visible.top() + scrollOffset_));
    const int last = std::min(count - 1, rowAtOffset(visible.bottom() + scrollOffset_));
    for (int row = first; row <= last; ++row) {
        const QRect rect = rowRect(row);
        frames.emplace(source_.selectionID(row), TrackMarqueeRect{double(rect.x()), double(rect.y()),
                                                                  double(rect.width()), double(rect.height())});
    }
    return frames;
}

// The band runs from the press point to the pointer, with Control passed on as a flag. A repaint
// is asked for just when the rectangle changed.
void TrackListView::updateBand(const QPoint& position, Qt::KeyboardModifiers modifiers) {
    const auto before = marquee_.rectangle();
    marquee_.update({double(pressPosition_.x()), double(pressPosition_.y())},
                    {double(position.x()), double(position.y())}, modifiers & Qt::ControlModifier, visibleFrames(),
                    bandOrder_);
    if (marquee_.phase() == TrackMarquee::Phase::banding) setFocus(Qt::OtherFocusReason);
    if (before != marquee_.rectangle()) update();
}

void TrackListView::clearBand() {
    marquee_.reset();
    update();
}

void TrackListView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (std::exchange(refreshOnShow_, false)) refresh();
}

// The release that would end the band may go elsewhere once the list is hidden. Without clearing
// bandPress_ here, the first move after showing again would be taken for part of the band.
void TrackListView::hideEvent(QHideEvent* event) {
    marquee_.cancel(false);
    bandPress_ = false;
    QWidget::hideEvent(event);
}

// Refreshing ahead of the handlers is what lets them use row numbers without checking the source
// again. The switch does its work and then leaves the event to QWidget::event, which calls the
// handler.
bool TrackListView::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::Paint:
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::ContextMenu:
        case QEvent::ToolTip:
        // Tabbed into, the list puts its first row current only among the rows it now holds.
        case QEvent::FocusIn:
            // The list may have changed since the refresh that follows its change was scheduled
            // (a page opened, a like re-derived it): rows are read only as the list now stands.
            model_.refresh();
            // The keyboard's row follows its song before a key acts on it; a paint only draws.
            if (event->type() != QEvent::Paint) placeCurrentRow();
            break;
        // The type size comes with the font: the rows' sizes follow it.
        case QEvent::FontChange:
        case QEvent::Polish: takeTypeScale(); break;
        default: break;
    }
    // Accepting this event makes Qt send the key to the list as an ordinary key press in place of
    // triggering a shortcut. Escape is claimed just while the marquee has a checkpoint; otherwise
    // it is left to the window.
    if (event->type() == QEvent::ShortcutOverride) {
        // A focused song list keeps Space and Return from the window's play/pause action.
        auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
             (key->key() == Qt::Key_Escape && marquee_.checkpoint())) &&
            key->modifiers() == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

// A key that is not used goes on to QWidget. Escape is used up when the marquee had something to
// escape from, and Space and Return when there is a current row to play.
void TrackListView::keyPressEvent(QKeyEvent* event) {
    const int count = readableCount();
    switch (event->key()) {
        case Qt::Key_Escape:
            if (marquee_.escape()) {
                update();
                return;
            }
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (currentRow_ && *currentRow_ < count) {
                // Space is play or pause: on the song already playing it pauses or resumes it where
                // Return starts it again; on another song both play that song.
                const int row = *currentRow_;
                if (event->key() == Qt::Key_Space && models_.isNowPlaying(source_.track(row), source_.occurrence(row))) {
                    models_.togglePlayPause();
                } else {
                    activate(row, TrackRowLayout::Part::play, event->modifiers());
                }
                return;
            }
            break;
        default: {
            // The list is one Tab stop: the keys that walk it stay in it, its ends included.
            const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
            const auto row = ListKeys::target(event->key(), modifiers,
                                              {.count = count, .current = currentRow_.value_or(-1), .perPage = rowsPerPage()});
            if (!row) break;
            // At an end of the list the target equals the current row: nothing is selected again,
            // yet the key counts as handled and does not move the focus away.
            if (*row != currentRow_) {
                // Selecting first passes Shift or Control on to the click gesture, so Shift with
                // an arrow extends the selection. setCurrentRow then adds what activate leaves
                // out: scrolling the row into view and announcing it.
                activate(*row, TrackRowLayout::Part::row, modifiers);
                setCurrentRow(*row);
            }
            return;
        }
    }
    QWidget::keyPressEvent(event);
}

}  // namespace lorvane

namespace lorvane {

// In a list of 20 with no current row, Tab enters at row 0 and Shift+Tab at row 19. Focus from a
// click sets no row here, as the press handler does that itself.
void TrackListView::focusInEvent(QFocusEvent* event) {
    // Tabbed into, the list stops at its first row; tabbed back into, at its last.
    const int count = readableCount();
    if (currentRow_ && *currentRow_ >= count) currentRow_.reset();
    if (!currentRow_ && count > 0 &&
        (event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason)) {
        setCurrentRow(event->reason() == Qt::TabFocusReason ? 0 : count - 1);
    }
    QWidget::focusInEvent(event);    // Come back into, it tells the reader the item it kept.
    PaintedItemsAccessible::viewFocused(*this, *this);
}

// The range from rowAtOffset can include a row of which just the separator is visible, so the
// rectangle is tested again. With the numbers of rowTop's example and a view starting at 274, the
// range begins at row 4, whose rectangle ends before that, and the row is dropped.
std::vector<int> TrackListView::itemsInView() const {
    std::vector<int> shown;
    const QRect visible = visibleRegion().boundingRect();
    const int count = readableCount();
    if (visible.isEmpty() || count == 0) return shown;
    const int first = std::max(0, rowAtOffset(visible.top() + scrollOffset_));
    const int last = std::min(count - 1, rowAtOffset(visible.bottom() + scrollOffset_));
    for (int row = first; row <= last; ++row) {
        if (rowRect(row).intersects(visible)) shown.push_back(row);
    }
    return shown;
}

// The rectangle may lie outside the visible area, since the keyboard's row can be scrolled away.
std::optional<QRect> TrackListView::currentItemRect() const {
    if (!currentRow_ || *currentRow_ >= readableCount()) return std::nullopt;
    return rowRect(*currentRow_);
}

// Blank texts are skipped so that the joined value has no stray commas: a credit line of "A", a
// duration of "3:45" and no rest read "A, 3:45".
std::optional<PaintedItem> TrackListView::paintedItem(int index) const {
    if (index < 0 || index >= readableCount()) return std::nullopt;
    const TrackRowState state = stateOf(index);
    // What the row shows beside its title, in the order it shows it.
    QStringList value;
    for (const QString& shown : {state.creditLine(), state.duration, state.resting}) {
        if (!shown.trimmed().isEmpty()) value.push_back(shown.trimmed());
    }
    return PaintedItem{.name = state.title.trimmed(),
                       .value = value.join(QStringLiteral(", ")),
                       .help = state.title,
                       .rect = rowRect(index),
                       .role = QAccessible::ListItem,
                       .selected = state.selected,
                       .focused = hasFocus() && currentRow_ == index};
}

// The five are play, like, rest, dislike and the menu button. paintedPart and pressItem use the
// same numbers in the same order, so a change to one has to be made in all three. A row out of
// range has no parts.
int TrackListView::partCount(int index) const { return index >= 0 && index < readableCount() ? 5 : 0; }

// State and layout are read fresh for the call, so the reported rectangle and label agree with the
// row as it is now. Rectangles are widened to whole units that contain the drawn button.
std::optional<PaintedItem> TrackListView::paintedPart(int index, int part) const {
    if (index < 0 || index >= readableCount() || part < 0 || part >= partCount(index)) return std::nullopt;
    const TrackRowState state = stateOf(index);
    const TrackRowLayout layout = layoutOf(index);
    auto feedback = [](const FeedbackButtonState& button, const QRectF& rect) {
        return PaintedItem{.name = button.accessibleLabel,
                           .help = button.help,
                           .rect = rect.toAlignedRect(),
                           // On or off, as the now-playing bar's switches read.
                           .role = QAccessible::CheckBox,
                           .checkable = true,
                           .checked = button.active};
    };
    switch (part) {
        case 0:
            return PaintedItem{.name = state.playLabel,
                               .help = state.playLabel,
                               .rect = layout.play.toAlignedRect(),
                               .role = QAccessible::Button,
                               .pressable = state.playEnabled};
        case 1: return feedback(state.feedback.like, layout.like);
        case 2: return feedback(state.feedback.rest, layout.rest);
        case 3: return feedback(state.feedback.dislike, layout.dislike);
        default: {
            // The row's one "…": on a playlist's entry the entry's own (moves and removal).
            const QString label = labelNaming("Actions for %@", state.title, tr("Actions"));
            // The choice matches pressItem's last part, so the button described is the one a press
            // opens.
            const QRectF& button = rowActions_ ? layout.entryActions : layout.more;
            return PaintedItem{
                .name = label, .help = label, .rect = button.toAlignedRect(), .role = QAccessible::ButtonMenu};
        }
    }
}

void TrackListView::pressItem(int index, int part) {
    using Part = TrackRowLayout::Part;
    // A disabled list is only shown: a screen reader's press acts no more than a click would.
    if (!isEnabled() || index < 0 || index >= readableCount()) return;
    // Indexed by part number: part 2 is rest. A part below 0 or above 4 stands for the row itself,
    // which activate treats as a click without modifiers.
    const Part parts[] = {Part::play, Part::like, Part::rest, Part::dislike,
                          rowActions_ ? Part::entryActions : Part::more};
    // The row's own action is the click's: it selects the row alone.
    activate(index, part < 0 || part >= 5 ? Part::row : parts[part], Qt::NoModifier);
}

}  // namespace lorvane
