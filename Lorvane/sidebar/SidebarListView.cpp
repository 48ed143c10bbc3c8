// The sidebar list: its rows laid out and painted, hit-tested, clicked, played and given their menus.
#include "Lorvane/views/TextScale.h"
#include "Lorvane/sidebar/SidebarListView.h"

#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QDrag>
#include <QKeyEvent>
#include <QLineF>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <functional>

#include "Lorvane/sidebar/ActivityTrackActions.h"
#include "Lorvane/sidebar/QueueRowMenuState.h"
#include "Lorvane/tracks/ArtworkPainter.h"
#include "Lorvane/tracks/MusicDragEnvelope.h"
#include "Lorvane/tracks/MusicDragMimeData.h"
#include "Lorvane/tracks/MusicDrop.h"
#include "Lorvane/tracks/TrackActionsMenu.h"
#include "TamselUI/ScreenRoom.h"
#include "Lorvane/views/Localized.h"
#include "Lorvane/views/PaintedItemsAccessible.h"
#include "Lorvane/views/SessionStyles.h"
#include "Lorvane/views/SessionTheme.h"
#include "LorvaneCore/navigation/PlaylistListDrag.h"
#include "LorvaneCore/navigation/SidebarPlaylistRules.h"
#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/TabularDigits.h"
#include "TamselUI/PaintCache.h"

namespace lorvane {

namespace {


QString plain(const std::string& text) { return QString::fromStdString(text); }

// The menu is the receiver of the connection, so the callback is dropped together with it and
// cannot run after the menu is gone. The action is returned so that the caller can still enable or
// disable it.
QAction* addItem(QMenu* menu, const QString& text, std::function<void()> run) {
    QAction* action = menu->addAction(text);
    QObject::connect(action, &QAction::triggered, menu, std::move(run));
    return action;
}

}  // namespace

QString SidebarListView::playlistMimeType() {
    return QStringLiteral("application/x-org.lorvane.lorvane.playlist-list-entry");
}

SidebarListView::SidebarListView(Parts parts, QWidget* parent) : QAbstractScrollArea(parent), parts_(parts) {
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // Moves must arrive with no button held, or mouseMoveEvent could not keep the hovered row and
    // part up to date.
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    ringsItsCurrentItem(*this, *this);
    // The arrows walk the list's own stops: the window's arrow rule must not turn them into Tab.
    setProperty(ownsArrowKeysProperty, true);
    setAccessibleName(tr("Sidebar"));
    // When the session's playlist id clears, a playlist mark still on the list is taken down here.
    // Marks of the other drop kinds are left alone, since they don't depend on this session.
    connect(&parts_.dragSession, &PlaylistDragSession::playlistIDChanged, this, [this] {
        if (!parts_.dragSession.playlistID() && dropTargetKind_ == DropKind::playlist) {
            dropTarget_ = -1;
            dropTargetKind_ = DropKind::none;
            viewport()->update();
        }
    });
}

// Replaces the rows and rebuilds everything that refers to them by index. The order matters: the
// heirs are read from the old rows, then the rows are swapped, then the stop is looked up again
// among the new ones, and only then are the offsets laid out.
void SidebarListView::setItems(std::vector<SidebarItem> items, std::size_t upcomingStart) {
    // A song with the keys that leaves the list (played from Up next, removed) hands them to the
    // song that followed it, or else to the one before: the keys stay where the user was.
    std::vector<SidebarActivitySelection> heirs;
    // The stop's index means something only against the old items, so this must run before they
    // are replaced. "Load more" is left out, as it is not a song with neighbours to hand over to.
    if (const std::optional<int> stop = focusedStop(); stop && stops_.walksActivity && !stops_.loadMore) {
        const std::vector<int> stops = stops_.of(items_, parts_.models.snapshot());
        const auto at = std::find(stops.begin(), stops.end(), *stop);
        // Followers are gathered nearest first, then predecessors nearest first. With stops at
        // rows 3, 4, 5 and 6 and the keys on 5, the heirs are 6, 4, 3. Stops without a selection
        // are passed over, for there is nothing to find them by later.
        for (auto next = at + 1; next < stops.end(); ++next) {
            if (const auto& selection = items_[std::size_t(*next)].selection) heirs.push_back(*selection);
        }
        // The step back happens inside the index, so the row at `at` itself is not taken and the
        // first stop still is.
        for (auto before = at; before != stops.begin();) {
            if (const auto& selection = items_[std::size_t(*--before)].selection) heirs.push_back(*selection);
        }
    }
    items_ = std::move(items);
    upcomingStart_ = upcomingStart;
    // If the held song is still found in the new list, the heirs are not needed and the keys stay
    // with it even if its row number changed.
    if (!heirs.empty() && !focusedStop()) {
        // Each heir is tried by making it the held song and asking whether the new list has a stop
        // for it. The first that is found keeps the keys; if none is, the held song is cleared
        // below rather than left on the last one tried.
        for (const SidebarActivitySelection& heir : heirs) {
            stops_.activity = heir;
            if (focusedStop()) break;
        }
        if (!focusedStop()) stops_.activity.reset();
        if (const std::optional<int> stop = focusedStop(); stop && hasFocus()) {
            // Queued because offsets_ still describes the old rows here: scrolling now would go by
            // stale positions, while the queued call runs after relayout() below. The stop and the
            // focus are checked again inside, since both may have changed by the time it runs.
            QMetaObject::invokeMethod(this, [this] {
                if (const std::optional<int> shown = focusedStop(); shown && hasFocus()) {
                    scrollToItem(*shown);
                    PaintedItemsAccessible::itemFocused(*this, *this, *shown);
                }
            }, Qt::QueuedConnection);
        }
    }
    // The hovered index belonged to the old rows. It stays empty until the next mouse move finds
    // the row under the pointer again.
    hovered_ = -1;
    // mouseMoveEvent and mouseReleaseEvent index items_ with pressed_ without a check of its upper
    // bound, so a press beyond the new end has to be dropped here.
    if (pressed_ >= int(items_.size())) pressed_ = -1;
    relayout();
    viewport()->update();
    PaintedItemsAccessible::itemsChanged(this);
}

// The station tail's state is worked out from the models at each call, while every other item gets
// the stored footer_. Height, layout and painting all ask here, so they agree on the same text and
// rail.
ContinuationFooterState SidebarListView::footerOf(const SidebarItem& item) const {
    if (item.kind == Kind::stationTail) {
        return ContinuationFooterState::stationTail(parts_.models.playsFromSong(),
                                                    !parts_.models.stationUpcoming().empty());
    }
    return footer_;
}

// Fills offsets_ with one entry more than there are items: entry i is the top of item i and the
// last is the full height. Heights of 30 and 40.5 give 0, 30, 70.5. Offsets stay fractional so
// that rounding does not add up down the list; itemRect() rounds them for each row. It must run
// after any change to the items, the metrics or the width.
void SidebarListView::relayout() {
    const double width = viewport()->width();
    offsets_.assign(items_.size() + 1, 0);
    double y = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        offsets_[i] = y;
        const SidebarItem& item = items_[i];
        double height = 0;
        if (item.kind == Kind::footer || item.kind == Kind::stationTail) {
            const ContinuationFooterState footer = footerOf(item);
            height = SidebarRowLayout::height(item, width, metrics_, footer.title, footer.subtitle.value_or(QString()),
                                              footer.showsRail);
        } else {
            // The space goes into the heading's own slot, above its text, so itemRect() has to
            // take the same amount off the top again. A heading that comes first gets none.
            height = SidebarRowLayout::height(item, width, metrics_, {}, {}, false);
        }
        // The playlists tab sets its Apple Music section 16 points below the local one.
        if (item.kind == Kind::groupHeading && i > 0) height += sectionSpacing();
        y += height;
    }
    offsets_[items_.size()] = y;
    // Reads the finished offsets, so it can only come after the closing entry is written.
    keepRows();
    const int total = int(std::ceil(y));
    // The total is rounded up so that the last fraction of a point can still be reached: 70.5
    // becomes 71, and a viewport 50 high then scrolls from 0 to 21. Content shorter than the
    // viewport gives an empty range instead of a negative one.
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(24);
}

// Sets the list's minimum height from where its rows end and how tall the tallest is, and keeps
// that tallest height for wheelEvent(). Bottoms are measured from the top of the list, which is
// how the headings above a row count towards its room.
void SidebarListView::keepRows() {
    // Headings and the drop zone stand between rows: they count towards the room, not as rows.
    std::vector<double> bottoms;
    double tallest = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const Kind kind = items_[i].kind;
        if (kind == Kind::groupHeading || kind == Kind::dayHeader || kind == Kind::stationHeader ||
            kind == Kind::moveToEnd) {
            continue;
        }
        bottoms.push_back(offsets_[i + 1]);
        tallest = std::max(tallest, offsets_[i + 1] - offsets_[i]);
    }
    tallestRow_ = int(std::ceil(tallest));
    // The minimum applies to the whole widget while the offsets describe the viewport, so the
    // frame's width is added for the top and the bottom edge.
    const int least = int(std::ceil(tamsel::ScreenRoom::leastList(bottoms, tallest))) + 2 * frameWidth();
    if (least != minimumHeight()) setMinimumHeight(std::max(1, least));
}

void SidebarListView::wheelEvent(QWheelEvent* event) {
    // At the least room the sidebar scrolls around this list and cuts it: a turn of the wheel first
    // brings the list as far into the sidebar's view as it goes, or the list would scroll its rows
    // past inside a box nobody can see whole.
    for (QWidget* at = parentWidget(); at != nullptr && event->angleDelta().y() != 0; at = at->parentWidget()) {
        // The climb stops at the nearest scroll area that holds this list inside its viewport.
        // Other ancestors are passed over, and a turn with no vertical part never enters the loop.
        auto* outer = qobject_cast<QAbstractScrollArea*>(at);
        if (outer == nullptr || !outer->viewport()->isAncestorOf(this)) continue;
        // The list's rectangle is put into the outer viewport's coordinates, so that the two can
        // be compared to see which edge is cut off.
        const QRect mine(mapTo(outer->viewport(), QPoint(0, 0)), size());
        const QRect shown = outer->viewport()->rect();
        const QScrollBar* bar = outer->verticalScrollBar();
        const bool down = event->angleDelta().y() < 0;
        // The outer area takes the turn only if the list is cut on the side the wheel is heading
        // for and the outer bar can still move that way. Without the check on the bar, a turn at
        // its end would be swallowed and the list would never scroll.
        if ((down && mine.bottom() > shown.bottom() && bar->value() < bar->maximum()) ||
            (!down && mine.top() < shown.top() && bar->value() > bar->minimum())) {
            // The sidebar moves by no more than its view has to spare beside the tallest row, so
            // that every row comes whole into view on the way.
            const int notches = std::max(1, std::abs(event->angleDelta().y()) / 120);
            const int lines = QApplication::wheelScrollLines() * bar->singleStep();
            // With 3 lines of 20 points the plain step is 60; in a view 100 high with a tallest
            // row of 56 it is cut to 44, and two notches move 88. A view no taller than that row
            // still moves by 1, so the scroll cannot stall or turn round.
            const int step = std::max(1, std::min(lines, shown.height() - tallestRow_)) * notches;
            outer->verticalScrollBar()->setValue(bar->value() + (down ? step : -step));
            event->accept();
            return;
        }
        // Only the nearest enclosing scroll area is considered. When it has nothing to bring into
        // view, the turn goes to this list's own bar.
        break;
    }
    QAbstractScrollArea::wheelEvent(event);
}

// Gives the row in viewport coordinates, so the result changes with the scroll position and may
// lie outside the visible area. An index out of range gives an empty rectangle, which
// scrollToItem() then leaves alone.
QRect SidebarListView::itemRect(int index) const {
    if (index < 0 || index >= int(items_.size())) return {};
    const int scroll = verticalScrollBar()->value();
    double top = offsets_[std::size_t(index)];
    double bottom = offsets_[std::size_t(index) + 1];
    // Takes off the space relayout() added above the heading. The two conditions must stay the
    // same, or headings would be drawn out of their slot.
    if (items_[std::size_t(index)].kind == Kind::groupHeading && index > 0) top += sectionSpacing();
    return QRect(0, int(std::lround(top)) - scroll, viewport()->width(), int(std::lround(bottom - top)));
}

// Looks for the first offset beyond the point and steps back one. With offsets 0, 30, 70.5, a y of
// 30 stops at 70.5 and gives row 1, so a shared edge belongs to the lower row. The space above a
// group heading counts as the heading, and points above or below the content give -1.
int SidebarListView::itemAt(const QPoint& point) const {
    if (items_.empty()) return -1;
    const double y = point.y() + verticalScrollBar()->value();
    if (y < 0 || y >= offsets_.back()) return -1;
    // The closing offset is left out of the search, since it is the end of the last row and not
    // the start of one.
    const auto next = std::upper_bound(offsets_.begin(), offsets_.end() - 1, y);
    return int(next - offsets_.begin()) - 1;
}

// The index must be valid: it is not checked here. The rail comes from the same footerOf() answer
// that relayout() used for the height, so the parts fit the slot they were given.
SidebarRowLayout SidebarListView::layoutOf(int index) const {
    const SidebarItem& item = items_[std::size_t(index)];
    const bool rail = (item.kind == Kind::footer || item.kind == Kind::stationTail) && footerOf(item).showsRail;
    return SidebarRowLayout::compute(item, itemRect(index), metrics_, rail);
}

// Scrolls by the least that brings the row into view and does nothing if it is there already. In a
// viewport 200 high, a row from 180 with a height of 40 has its bottom at 219, so the bar moves on
// by 20.
void SidebarListView::scrollToItem(int index) {
    const QRect rect = itemRect(index);
    if (rect.top() < 0) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.top());
    } else if (rect.bottom() >= viewport()->height()) {
        // A rectangle's bottom is its last pixel: the row ends one below it.
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.bottom() + 1 - viewport()->height());
    }
}

// The pointer reaches into the models' own storage, so it is good only until that changes; callers
// that keep the song or call back into the models copy it first. An index past the end of its
// source gives null, as does every station song, which menuFor() reads from stationUpcoming()
// instead.
const Track* SidebarListView::trackOf(const SidebarItem& item) const {
    if (item.kind != Kind::track) return nullptr;
    switch (item.source) {
    case SidebarItem::Source::queue: {
        const auto& entries = parts_.models.queue().entries;
        // Queue rows count from the first upcoming song, not from the start of the queue: with
        // upcomingStart_ at 3, row index 2 is entry 5.
        const std::size_t at = upcomingStart_ + item.index;
        return at < entries.size() ? &entries[at].track : nullptr;
    }
    case SidebarItem::Source::history: {
        const auto& history = parts_.models.snapshot().history;
        return item.index < history.size() ? &history[item.index].track : nullptr;
    }
    case SidebarItem::Source::preference: {
        const auto& preferences = parts_.models.snapshot().preferences;
        return item.index < preferences.size() ? &preferences[item.index].track : nullptr;
    }
    case SidebarItem::Source::station: return nullptr;
    }
    return nullptr;
}

// A song is selected when its activity selection equals the list's, but a playlist or resource is
// selected when it is the one the models have open. That is why setSelection() has no effect on
// playlist rows.
bool SidebarListView::isSelected(const SidebarItem& item) const {
    switch (item.kind) {
    case Kind::track: return selection_ && item.selection && *selection_ == *item.selection;
    case Kind::localPlaylist: {
        const auto& playlists = parts_.models.snapshot().playlists;
        return item.index < playlists.size() && parts_.models.openPlaylistID() == playlists[item.index].id;
    }
    case Kind::importedPlaylist: {
        const auto& resources = parts_.models.snapshot().libraryResources;
        return item.index < resources.size() && parts_.models.openResourceID() == resources[item.index].id;
    }
    default: return false;
    }
}

bool SidebarListView::isFocusedPlaylist(const SidebarItem& item) const {
    return hasFocus() && !stops_.walksActivity && stops_.playlist &&
           SidebarStops::playlistOf(item, parts_.models.snapshot()) == stops_.playlist;
}

// Searched afresh each time, since the selection is kept by identity and its row may move when the
// items change. A selection whose song is not in the list gives no index but is not cleared.
std::optional<int> SidebarListView::selectedIndex() const {
    if (!selection_) return std::nullopt;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].selection && *items_[i].selection == *selection_) return int(i);
    }
    return std::nullopt;
}

void SidebarListView::setSelection(std::optional<SidebarActivitySelection> selection) {
    if (selection_ == selection) return;
    selection_ = std::move(selection);
    viewport()->update();
}

// --- painting -------------------------------------------------------------------------------

void SidebarListView::takeTypeMetrics() {
    const double scale = TextScale::of(*this);
    // Font and locale changes can arrive without altering either value, so the costly relayout is
    // skipped then. The scale is compared with a tolerance because it is a floating-point number.
    if (std::abs(scale - metrics_.scale) < 0.01 && metrics_.locale == locale()) return;
    metrics_ = SidebarRowMetrics::standard(scale, locale());
    relayout();
    viewport()->update();
}

const QImage* SidebarListView::pictureFor(const QRectF& rect, const std::optional<URL>& url) {
    // The width is rounded up, so a slot 35.5 wide asks for a picture of 36 and not one smaller
    // than the slot.
    return pictures_.picture(url, int(std::ceil(rect.width())));
}

// Draws one row from its layout and then any drop mark over it. The focused stop is passed in by
// paintEvent(), while hover, selection and drop target are read from the members. The index must
// be valid.
void SidebarListView::paintItem(QPainter& painter, int index, const QRectF& rect, std::optional<int> focusedStop) {
    const SidebarItem& item = items_[std::size_t(index)];
    const SidebarRowLayout layout = layoutOf(index);
    const SidebarPaintContext context{metrics_, tamsel::PaintCache::of(this), SessionTheme::paletteOf(this)};
    const bool hovered = hovered_ == index;
    switch (item.kind) {
    case Kind::groupHeading: SidebarTextRowPainter::paintHeading(painter, context, layout, item); break;
    case Kind::note: SidebarTextRowPainter::paintNote(painter, context, layout, item); break;
    case Kind::moveToEnd: SidebarTextRowPainter::paintMoveToEnd(painter, context, layout, item); break;
    case Kind::dayHeader: SidebarTextRowPainter::paintDayHeader(painter, context, layout, item); break;
    case Kind::loadMore:
        SidebarLoadMorePainter::paint(painter, context, layout, item.text, hovered && hoveredPart_ == Part::button,
                                      hasFocus() && focusedStop == index);
        break;
    case Kind::localPlaylist:
    case Kind::importedPlaylist:
        // A row whose playlist or resource is no longer in the snapshot has no data to show, so
        // its slot stays blank until the items are set again.
        if (auto row = playlistRow(item, layout)) {
            row->hovered = hovered;
            SidebarPlaylistRowPainter::paint(painter, context, layout, *row);
        }
        break;
    case Kind::track:
        if (const std::optional<Track> track = shownTrack(item)) {
            const bool selected = isSelected(item);
            const QString title = plain(track->title);
            SidebarSongRowPainter::paint(painter, context, layout,
                                         {.title = title,
                                          .artist = plain(track->artist),
                                          .note = item.metadata,
                                          .artwork = pictureFor(layout.artwork, track->artworkURL),
                                          .selected = selected,
                                          .hovered = hovered,
                                          .focused = hasFocus() && (stops_.walksActivity ? focusedStop == index : selected),
                                          .hoveredPart = hoveredPart_});
        }
        break;
    case Kind::stationHeader:
        if (const auto station = parts_.models.playingStation()) {
            SidebarStationHeaderPainter::paint(painter, context, layout, plain(station->title), tr("Chosen by Apple"),
                                               pictureFor(layout.artwork, station->artworkURL));
        }
        break;
    case Kind::footer:
    case Kind::stationTail:
        SidebarFooterPainter::paint(painter, context, layout, footerOf(item), item.kind == Kind::footer,
                                    hoveredPart_ == Part::toggle);
        break;
    }
    // Drawn last, so that the row's own background and artwork cannot cover the mark.
    if (index == dropTarget_ && dropTargetKind_ != DropKind::none) {
        using Mark = SidebarDropMarkPainter::Mark;
        const Mark mark = dropTargetKind_ == DropKind::music      ? Mark::ring
                          : dropTargetKind_ == DropKind::playlist ? Mark::line
                                                                  : Mark::insertion;
        SidebarDropMarkPainter::paint(painter, context, layout, rect, mark);
    }
}

// Gathers what a playlist row shows, for both kinds. A local playlist takes its picture from its
// first entry and has none while it is empty; only local ones set a count. An index past the end
// of the snapshot gives no row.
std::optional<SidebarPlaylistRowPainter::Row> SidebarListView::playlistRow(const SidebarItem& item,
                                                                           const SidebarRowLayout& layout) {
    const UserSnapshot& snapshot = parts_.models.snapshot();
    SidebarPlaylistRowPainter::Row row;
    std::optional<URL> artwork;
    if (item.kind == Kind::localPlaylist) {
        if (item.index >= snapshot.playlists.size()) return std::nullopt;
        const LocalPlaylist& playlist = snapshot.playlists[item.index];
        row.title = plain(playlist.name);
        if (!playlist.entries.empty()) artwork = playlist.entries.front().track.artworkURL;
        row.count = playlist.entries.size();
    } else {
        if (item.index >= snapshot.libraryResources.size()) return std::nullopt;
        const MusicResource& resource = snapshot.libraryResources[item.index];
        row.title = plain(resource.title);
        artwork = resource.artworkURL;
    }
    row.artwork = pictureFor(layout.artwork, artwork);
    row.selected = isSelected(item);
    row.focused = isFocusedPlaylist(item);
    return row;
}

void SidebarListView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::TextAntialiasing);
    lastPaintedItems_ = 0;
    if (items_.empty()) return;
    // Starts at the row under the viewport's top edge, so rows scrolled past cost nothing.
    // itemAt() may answer -1 there, and then painting starts from the first item.
    const int first = std::max(0, itemAt(QPoint(0, 0)));
    const int height = viewport()->height();
    // Finding the stop walks every item, so it is found once for the whole paint, not per row.
    const std::optional<int> stop = focusedStop();
    for (int i = first; i < int(items_.size()); ++i) {
        const QRect rect = itemRect(i);
        // Rows run from top to bottom, so the first one below the viewport ends the paint.
        if (rect.top() >= height) break;
        paintItem(painter, i, rect, stop);
        ++lastPaintedItems_;
    }
}

void SidebarListView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LocaleChange) takeTypeMetrics();
}

void SidebarListView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The width can change the rows' heights and the viewport's height sets the scroll range, so
    // both need laying out again.
    relayout();
}

// --- pointer and keys -------------------------------------------------------------------------

void SidebarListView::mousePressEvent(QMouseEvent* event) {
    pressed_ = itemAt(event->position().toPoint());
    // Kept unrounded: under fractional scaling a rounded press and move could pass the drag
    // distance a tenth of a point early.
    pressPosition_ = event->position();
    dragging_ = false;
    // Only the left button can begin a click or a drag; the others still bring the focus to the
    // list.
    if (event->button() != Qt::LeftButton) pressed_ = -1;
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

// Either turns a held press into a drag or refreshes the hover. Only local playlists and queue
// songs can be dragged; a press on any other row goes on to the hover part and can still end as a
// click.
void SidebarListView::mouseMoveEvent(QMouseEvent* event) {
    const QPoint point = event->position().toPoint();
    if (pressed_ >= 0 && !dragging_ && (event->buttons() & Qt::LeftButton) &&
        QLineF(event->position(), pressPosition_).length() >= dragDistance) {
        const SidebarItem& item = items_[std::size_t(pressed_)];
        const bool draggable = item.kind == Kind::localPlaylist ||
                               (item.kind == Kind::track && item.source == SidebarItem::Source::queue);
        if (draggable) {
            dragging_ = true;
            const int index = pressed_;
            // Cleared before the drag starts, so that a release afterwards finds no pressed row
            // and does not also activate it.
            pressed_ = -1;
            startDrag(index);
            return;
        }
    }
    const int index = itemAt(point);
    const Part part = index >= 0 ? layoutOf(index).partAt(items_[std::size_t(index)], point) : Part::none;
    // Moves within the same part of the same row change nothing on screen, so they cause neither a
    // cursor change nor a repaint.
    if (index != hovered_ || part != hoveredPart_) {
        hovered_ = index;
        hoveredPart_ = part;
        const bool pointing = part == Part::play || part == Part::more || part == Part::toggle || part == Part::button ||
                              (index >= 0 && (items_[std::size_t(index)].kind == Kind::localPlaylist ||
                                              items_[std::size_t(index)].kind == Kind::importedPlaylist));
        viewport()->setCursor(pointing ? Qt::PointingHandCursor : Qt::ArrowCursor);
        viewport()->update();
    }
}

void SidebarListView::mouseReleaseEvent(QMouseEvent* event) {
    const int index = pressed_;
    // Cleared before any of the early returns, so a release that does nothing still ends the
    // press.
    pressed_ = -1;
    if (dragging_ || index < 0 || event->button() != Qt::LeftButton) return;
    // A click counts only if it ends on the row it began on; dragging off a row before letting go
    // cancels it.
    if (itemAt(event->position().toPoint()) != index) return;
    const SidebarItem& item = items_[std::size_t(index)];
    const Part part = layoutOf(index).partAt(item, event->position());
    switch (part) {
    case Part::play: play(index); return;
    case Part::more: showMenu(index, viewport()->mapToGlobal(layoutOf(index).more.bottomLeft().toPoint())); return;
    case Part::toggle: parts_.models.setContinuesWithStation(!footer_.isOn); return;
    case Part::button: emit loadMoreRequested(); return;
    case Part::row: activate(index); return;
    case Part::none: return;
    }
}

void SidebarListView::leaveEvent(QEvent* event) {
    QAbstractScrollArea::leaveEvent(event);
    hovered_ = -1;
    hoveredPart_ = Part::none;
    viewport()->update();
}

// Opens a playlist or resource, or selects a song without playing it; play() is a separate step
// that the key handlers add. Other kinds of row, and rows whose index has run past the snapshot,
// do nothing.
void SidebarListView::activate(int index) {
    if (index < 0 || index >= int(items_.size())) return;
    const SidebarItem& item = items_[std::size_t(index)];
    const UserSnapshot& snapshot = parts_.models.snapshot();
    if (item.kind == Kind::localPlaylist && item.index < snapshot.playlists.size()) {
        // The id is copied out first, because opening the playlist goes into the models and a
        // reference into their snapshot might not outlast that.
        const UUID id = snapshot.playlists[item.index].id;
        setFocusedPlaylist(SidebarPlaylistFocus::local(id));
        parts_.models.openPlaylist(id);
    } else if (item.kind == Kind::importedPlaylist && item.index < snapshot.libraryResources.size()) {
        const MusicResource resource = snapshot.libraryResources[item.index];
        setFocusedPlaylist(SidebarPlaylistFocus::imported(resource.id));
        parts_.models.openResource(resource);
    } else if (item.kind == Kind::track && item.selection) {
        setSelection(item.selection);
        // Keeps the keyboard's stop on the song just chosen, so that the arrows go on from a
        // clicked row and not from where the keys were before.
        if (stops_.walksActivity) stops_.hold(item, snapshot);
        setFocus(Qt::OtherFocusReason);
    }
}

// Each source plays in its own way: a queue song by its entry's id, a station song by skipping
// ahead to it, and a history or preference song as a track of its own. Rows that are not songs are
// ignored.
void SidebarListView::play(int index) {
    if (index < 0 || index >= int(items_.size())) return;
    const SidebarItem& item = items_[std::size_t(index)];
    if (item.kind != Kind::track) return;
    switch (item.source) {
    case SidebarItem::Source::queue: {
        if (const auto& entries = parts_.models.queue().entries; upcomingStart_ + item.index < entries.size()) {
            parts_.models.playEntry(entries[upcomingStart_ + item.index].id);
        }
        return;
    }
    // Station rows count from 0, but reaching the first upcoming song already takes one skip: row
    // 0 skips 1 and row 2 skips 3.
    case SidebarItem::Source::station: parts_.models.skipStation(int(item.index) + 1); return;
    case SidebarItem::Source::history:
    case SidebarItem::Source::preference:
        // A copy is handed over because trackOf() points into the history or preferences, which
        // may change while the song is being started.
        if (const Track* track = trackOf(item)) parts_.models.playTrack(Track(*track));
        return;
    }
}

// Builds the row's menu, or returns null when the row has none. The menu deletes itself when it
// closes, so a caller must show it and must not keep the pointer afterwards. Its actions hold ids
// and copies instead of row numbers, as the list may change while the menu is open.
QMenu* SidebarListView::menuFor(int index) {
    if (index < 0 || index >= int(items_.size())) return nullptr;
    const SidebarItem& item = items_[std::size_t(index)];
    const UserSnapshot& snapshot = parts_.models.snapshot();
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (item.kind == Kind::localPlaylist && item.index < snapshot.playlists.size()) {
        const LocalPlaylist playlist = snapshot.playlists[item.index];
        const UUID id = playlist.id;
        SidebarModels& models = parts_.models;
        // The playlists are read again when the action runs, and the playlist is found by its id,
        // so a step is taken from where it stands then. If there is no move to make, nothing
        // happens.
        auto step = [&models, id](int offset) {
            if (const auto move = SidebarPlaylistRules::stepPlaylist(models.snapshot().playlists, id, offset)) {
                models.movePlaylist(move->playlistID, move->before);
            }
        };
        QAction* up = addItem(menu, tr("Move up"), [step] { step(-1); });
        // The first playlist cannot go up and the last cannot go down: of three, index 0 has only
        // "Move down" and index 2 only "Move up".
        up->setEnabled(item.index > 0);
        QAction* down = addItem(menu, tr("Move down"), [step] { step(+1); });
        down->setEnabled(item.index + 1 < snapshot.playlists.size());
        menu->addSeparator();
        addItem(menu, tr("Rename"), [this, playlist] { emit renameRequested(playlist); });
        addItem(menu, tr("Delete"), [this, playlist] { emit deleteRequested(playlist); });
        return menu;
    }
    std::optional<Track> track;
    if (item.kind == Kind::track) {
        if (item.source == SidebarItem::Source::station) {
            const std::vector<Track> upcoming = parts_.models.stationUpcoming();
            if (item.index < upcoming.size()) track = upcoming[item.index];
        } else if (const Track* found = trackOf(item)) {
            track = *found;
        }
    }
    // Headings, footers, imported playlists and songs no longer in their source all end here. The
    // menu was never shown and so will never close, which means it has to be deleted by hand.
    if (!track) {
        delete menu;
        return nullptr;
    }
    if (item.source == SidebarItem::Source::queue) {
        const auto& entries = parts_.models.queue().entries;
        if (upcomingStart_ + item.index >= entries.size()) {
            delete menu;
            return nullptr;
        }
        // Counts the entries from upcomingStart_ on: 10 entries with a start of 4 leave 6. The
        // minimum keeps the unsigned subtraction from wrapping round if the start lies past the
        // end.
        const std::size_t upcoming = entries.size() - std::min(upcomingStart_, entries.size());
        const QueueRowMenuState state = QueueRowMenuState::of(item.index, upcoming);
        const UUID entryID = entries[upcomingStart_ + item.index].id;
        SidebarModels& models = parts_.models;
        // The queue is read again when the item runs: the drawn neighbours may be gone by then.
        auto move = [&models, entryID](bool up) {
            if (const auto target = QueueRowMenuState::move(models.queue(), entryID, up)) {
                models.moveEntry(target->entryID, target->before);
            }
        };
        addItem(menu, tr("Move up"), [move] { move(true); })->setEnabled(state.canMoveUp);
        addItem(menu, tr("Move down"), [move] { move(false); })->setEnabled(state.canMoveDown);
        addItem(menu, tr("Remove from queue"), [&models, entryID] { models.removeEntry(entryID); });
        menu->addSeparator();
    }
    ActivityTrackActions::fill(*menu, *track, parts_.rows);
    return menu;
}

// popup() returns at once, so the menu is still open when this returns and frees itself later.
void SidebarListView::showMenu(int index, const QPoint& globalPosition) {
    if (QMenu* menu = menuFor(index)) menu->popup(globalPosition);
}

// A mouse request goes by the row under the pointer. A keyboard one goes by the focused stop, or
// else by the selected song, whose menu opens at the event's own position. With no row to be
// found, no menu opens.
void SidebarListView::contextMenuEvent(QContextMenuEvent* event) {
    int index = -1;
    if (event->reason() == QContextMenuEvent::Mouse) {
        index = itemAt(event->pos());
        // Only songs are activated first, so that the selection shows which one the menu is for.
        // Activating a playlist would open its page, which a right click should not do.
        if (index >= 0 && items_[std::size_t(index)].kind == Kind::track) activate(index);
    } else if (const auto stop = focusedStop()) {
        // From the keys: the menu of the row that holds them, whatever its kind, under its "…"
        // where it has one.
        index = *stop;
        const auto layout = layoutOf(index);
        const QPointF under = items_[std::size_t(index)].kind == Kind::track ? layout.more.bottomLeft()
                                                                              : layout.surface.bottomLeft();
        showMenu(index, viewport()->mapToGlobal(under.toPoint()));
        return;
    } else if (const auto selected = selectedIndex()) {
        index = *selected;
    }
    if (index >= 0) showMenu(index, event->globalPos());
}

}  // namespace lorvane
