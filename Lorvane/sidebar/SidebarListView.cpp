// Painting, hit-testing, menus, drags and drops of the sidebar's rows.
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

using Kind = SidebarItem::Kind;
using Part = SidebarRowLayout::Part;


QString plain(const std::string& text) { return QString::fromStdString(text); }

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
    viewport()->setMouseTracking(true);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    tamsel::WindowFocusRings::showsOwnFocus(this);
    setAccessibleName(tr("Sidebar"));
    connect(&parts_.dragSession, &PlaylistDragSession::playlistIDChanged, this, [this] {
        if (!parts_.dragSession.playlistID() && dropTargetKind_ == DropKind::playlist) {
            dropTarget_ = -1;
            dropTargetKind_ = DropKind::none;
            viewport()->update();
        }
    });
}

void SidebarListView::setItems(std::vector<SidebarItem> items, std::size_t upcomingStart) {
    // A song with the keys that leaves the list (played from Up next, removed) hands them to the
    // song that followed it, or else to the one before: the keys stay where the user was.
    std::vector<SidebarActivitySelection> heirs;
    if (const std::optional<int> stop = focusedStop(); stop && !focusedLoadMore_) {
        const std::vector<int> stops = activityStops();
        const auto at = std::find(stops.begin(), stops.end(), *stop);
        for (auto next = at + 1; next < stops.end(); ++next) {
            if (const auto& selection = items_[std::size_t(*next)].selection) heirs.push_back(*selection);
        }
        for (auto before = at; before != stops.begin();) {
            if (const auto& selection = items_[std::size_t(*--before)].selection) heirs.push_back(*selection);
        }
    }
    items_ = std::move(items);
    upcomingStart_ = upcomingStart;
    if (!heirs.empty() && !focusedStop()) {
        for (const SidebarActivitySelection& heir : heirs) {
            focusedActivity_ = heir;
            if (focusedStop()) break;
        }
        if (!focusedStop()) focusedActivity_.reset();
        if (const std::optional<int> stop = focusedStop(); stop && hasFocus()) {
            QMetaObject::invokeMethod(this, [this] {
                if (const std::optional<int> shown = focusedStop(); shown && hasFocus()) {
                    scrollToItem(*shown);
                    PaintedItemsAccessible::itemFocused(*this, *this, *shown);
                }
            }, Qt::QueuedConnection);
        }
    }
    hovered_ = -1;
    if (pressed_ >= int(items_.size())) pressed_ = -1;
    relayout();
    viewport()->update();
    PaintedItemsAccessible::itemsChanged(this);
}

ContinuationFooterState SidebarListView::footerOf(const SidebarItem& item) const {
    if (item.kind == Kind::stationTail) {
        return ContinuationFooterState::stationTail(parts_.models.playsFromSong(),
                                                    !parts_.models.stationUpcoming().empty());
    }
    return footer_;
}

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
            height = SidebarRowLayout::height(item, width, metrics_, {}, {}, false);
        }
        // The playlists tab sets its Apple Music section 16 points below the local one.
        if (item.kind == Kind::groupHeading && i > 0) height += sectionSpacing();
        y += height;
    }
    offsets_[items_.size()] = y;
    const int total = int(std::ceil(y));
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setSingleStep(24);
}

QRect SidebarListView::itemRect(int index) const {
    if (index < 0 || index >= int(items_.size())) return {};
    const int scroll = verticalScrollBar()->value();
    double top = offsets_[std::size_t(index)];
    double bottom = offsets_[std::size_t(index) + 1];
    if (items_[std::size_t(index)].kind == Kind::groupHeading && index > 0) top += sectionSpacing();
    return QRect(0, int(std::lround(top)) - scroll, viewport()->width(), int(std::lround(bottom - top)));
}

int SidebarListView::itemAt(const QPoint& point) const {
    if (items_.empty()) return -1;
    const double y = point.y() + verticalScrollBar()->value();
    if (y < 0 || y >= offsets_.back()) return -1;
    const auto next = std::upper_bound(offsets_.begin(), offsets_.end() - 1, y);
    return int(next - offsets_.begin()) - 1;
}

SidebarRowLayout SidebarListView::layoutOf(int index) const {
    const SidebarItem& item = items_[std::size_t(index)];
    const bool rail = (item.kind == Kind::footer || item.kind == Kind::stationTail) && footerOf(item).showsRail;
    return SidebarRowLayout::compute(item, itemRect(index), metrics_, rail);
}

void SidebarListView::scrollToItem(int index) {
    const QRect rect = itemRect(index);
    if (rect.top() < 0) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.top());
    } else if (rect.bottom() > viewport()->height()) {
        verticalScrollBar()->setValue(verticalScrollBar()->value() + rect.bottom() - viewport()->height());
    }
}

const Track* SidebarListView::trackOf(const SidebarItem& item) const {
    if (item.kind != Kind::track) return nullptr;
    switch (item.source) {
    case SidebarItem::Source::queue: {
        const auto& entries = parts_.models.queue().entries;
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
    if (!focusedPlaylist_ || !hasFocus()) return false;
    const UserSnapshot& snapshot = parts_.models.snapshot();
    if (item.kind == Kind::localPlaylist && item.index < snapshot.playlists.size()) {
        return *focusedPlaylist_ == SidebarPlaylistFocus::local(snapshot.playlists[item.index].id);
    }
    if (item.kind == Kind::importedPlaylist && item.index < snapshot.libraryResources.size()) {
        return *focusedPlaylist_ == SidebarPlaylistFocus::imported(snapshot.libraryResources[item.index].id);
    }
    return false;
}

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

void SidebarListView::setFocusedPlaylist(std::optional<SidebarPlaylistFocus> focus) {
    if (focusedPlaylist_ == focus) return;
    focusedPlaylist_ = std::move(focus);
    viewport()->update();
}

bool SidebarListView::moveFocus(bool backward) {
    if (!focusedPlaylist_) return false;
    const auto next = SidebarPlaylistRules::moveFocus(focusOrder_, *focusedPlaylist_, backward);
    if (!next) return false;
    setFocusedPlaylist(*next);
    revealFocusedPlaylist();
    return true;
}

void SidebarListView::revealFocusedPlaylist() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const SidebarItem& item = items_[i];
        if ((item.kind == Kind::localPlaylist || item.kind == Kind::importedPlaylist) && isFocusedPlaylist(item)) {
            scrollToItem(int(i));
            PaintedItemsAccessible::itemFocused(*this, *this, int(i));
        }
    }
}

void SidebarListView::focusInEvent(QFocusEvent* event) {
    // Tabbed into, the playlists stop at their first row, tabbed back into at their last, unless
    // a row of theirs already had the focus: the keys then have a row to move from and Return one
    // to open, and a reader hears the row. The activity tabs' songs do the same.
    const bool tabbed = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    const bool listed =
        focusedPlaylist_ && std::find(focusOrder_.begin(), focusOrder_.end(), *focusedPlaylist_) != focusOrder_.end();
    if (tabbed && !listed && !focusOrder_.empty()) {
        setFocusedPlaylist(event->reason() == Qt::TabFocusReason ? focusOrder_.front() : focusOrder_.back());
    }
    const std::vector<int> stops = activityStops();
    const std::optional<int> stop = focusedStop();
    if (tabbed && !stops.empty() && !stop) {
        focusedActivity_.reset();
        focusedLoadMore_ = false;
        const int index = event->reason() == Qt::TabFocusReason ? stops.front() : stops.back();
        const SidebarItem& item = items_[std::size_t(index)];
        if (item.kind == Kind::loadMore) {
            focusedLoadMore_ = true;
        } else {
            focusedActivity_ = item.selection;
        }
    }
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    if (tabbed) revealFocusedPlaylist();
    if (const std::optional<int> shown = focusedStop(); shown && (tabbed || event->reason() == Qt::ActiveWindowFocusReason)) {
        scrollToItem(*shown);
        PaintedItemsAccessible::itemFocused(*this, *this, *shown);
    }
}

void SidebarListView::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void SidebarListView::setWalksActivity(bool walks) {
    if (walks == walksActivity_) return;
    walksActivity_ = walks;
    focusedActivity_.reset();
    focusedLoadMore_ = false;
    viewport()->update();
}

std::vector<int> SidebarListView::activityStops() const {
    std::vector<int> stops;
    if (!walksActivity_) return stops;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const SidebarItem& item = items_[i];
        if ((item.kind == Kind::track && item.selection) || item.kind == Kind::loadMore) stops.push_back(int(i));
    }
    return stops;
}

std::optional<int> SidebarListView::focusedStop() const {
    if (!walksActivity_ || (!focusedActivity_ && !focusedLoadMore_)) return std::nullopt;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const SidebarItem& item = items_[i];
        if (focusedLoadMore_ ? item.kind == Kind::loadMore
                             : item.kind == Kind::track && item.selection && *item.selection == *focusedActivity_) {
            return int(i);
        }
    }
    return std::nullopt;
}

void SidebarListView::focusStop(int index) {
    const SidebarItem& item = items_[std::size_t(index)];
    focusedLoadMore_ = item.kind == Kind::loadMore;
    focusedActivity_ = focusedLoadMore_ ? std::nullopt : item.selection;
    viewport()->update();
    scrollToItem(index);
    PaintedItemsAccessible::itemFocused(*this, *this, index);
}

bool SidebarListView::moveActivityFocus(bool backward) {
    const std::vector<int> stops = activityStops();
    if (stops.empty()) return false;
    const std::optional<int> stop = focusedStop();
    if (!stop) {
        // The list holds the keyboard without a stop (a click beside the rows): the keys start at
        // the end they move from.
        focusStop(backward ? stops.back() : stops.front());
        return true;
    }
    const auto at = std::find(stops.begin(), stops.end(), *stop);
    if (at == stops.end()) return false;
    if (backward ? at == stops.begin() : at + 1 == stops.end()) return false;
    focusStop(backward ? *(at - 1) : *(at + 1));
    return true;
}

bool SidebarListView::pressFocusedStop() {
    const std::optional<int> stop = focusedStop();
    if (!stop) return false;
    if (items_[std::size_t(*stop)].kind == Kind::loadMore) {
        // The keys go on from the first song the press brings, which now stands where the button was.
        const int at = *stop;
        emit loadMoreRequested();
        if (at < int(items_.size()) && items_[std::size_t(at)].kind == Kind::track) focusStop(at);
        return true;
    }
    activate(*stop);
    if (parts_.rows.canPlay() && !parts_.rows.isPreparing()) play(*stop);
    return true;
}

// --- painting -------------------------------------------------------------------------------

void SidebarListView::takeTypeMetrics() {
    const double scale = TextScale::of(*this);
    if (std::abs(scale - metrics_.scale) < 0.01 && metrics_.locale == locale()) return;
    metrics_ = SidebarRowMetrics::standard(scale, locale());
    relayout();
    viewport()->update();
}

const QImage* SidebarListView::pictureFor(const QRectF& rect, const std::optional<URL>& url) {
    return pictures_.picture(url, int(std::ceil(rect.width())));
}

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
                                          .focused = hasFocus() && (walksActivity_ ? focusedStop == index : selected),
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
    if (index == dropTarget_ && dropTargetKind_ != DropKind::none) {
        using Mark = SidebarDropMarkPainter::Mark;
        const Mark mark = dropTargetKind_ == DropKind::music      ? Mark::ring
                          : dropTargetKind_ == DropKind::playlist ? Mark::line
                                                                  : Mark::insertion;
        SidebarDropMarkPainter::paint(painter, context, layout, rect, mark);
    }
}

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
    const int first = std::max(0, itemAt(QPoint(0, 0)));
    const int height = viewport()->height();
    // Finding the stop walks every item, so it is found once for the whole paint, not per row.
    const std::optional<int> stop = focusedStop();
    for (int i = first; i < int(items_.size()); ++i) {
        const QRect rect = itemRect(i);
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
    relayout();
}

// --- pointer and keys -------------------------------------------------------------------------

void SidebarListView::mousePressEvent(QMouseEvent* event) {
    pressed_ = itemAt(event->position().toPoint());
    // Kept unrounded: under fractional scaling a rounded press and move could pass the drag
    // distance a tenth of a point early.
    pressPosition_ = event->position();
    dragging_ = false;
    if (event->button() != Qt::LeftButton) pressed_ = -1;
    setFocus(Qt::MouseFocusReason);
    event->accept();
}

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
            pressed_ = -1;
            startDrag(index);
            return;
        }
    }
    const int index = itemAt(point);
    const Part part = index >= 0 ? layoutOf(index).partAt(items_[std::size_t(index)], point) : Part::none;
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
    pressed_ = -1;
    if (dragging_ || index < 0 || event->button() != Qt::LeftButton) return;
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

void SidebarListView::activate(int index) {
    if (index < 0 || index >= int(items_.size())) return;
    const SidebarItem& item = items_[std::size_t(index)];
    const UserSnapshot& snapshot = parts_.models.snapshot();
    if (item.kind == Kind::localPlaylist && item.index < snapshot.playlists.size()) {
        const UUID id = snapshot.playlists[item.index].id;
        setFocusedPlaylist(SidebarPlaylistFocus::local(id));
        parts_.models.openPlaylist(id);
    } else if (item.kind == Kind::importedPlaylist && item.index < snapshot.libraryResources.size()) {
        const MusicResource resource = snapshot.libraryResources[item.index];
        setFocusedPlaylist(SidebarPlaylistFocus::imported(resource.id));
        parts_.models.openResource(resource);
    } else if (item.kind == Kind::track && item.selection) {
        setSelection(item.selection);
        if (walksActivity_) {
            focusedActivity_ = item.selection;
            focusedLoadMore_ = false;
        }
        setFocus(Qt::OtherFocusReason);
    }
}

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
    case SidebarItem::Source::station: parts_.models.skipStation(int(item.index) + 1); return;
    case SidebarItem::Source::history:
    case SidebarItem::Source::preference:
        if (const Track* track = trackOf(item)) parts_.models.playTrack(Track(*track));
        return;
    }
}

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
        auto step = [&models, id](int offset) {
            if (const auto move = SidebarPlaylistRules::stepPlaylist(models.snapshot().playlists, id, offset)) {
                models.movePlaylist(move->playlistID, move->before);
            }
        };
        QAction* up = addItem(menu, tr("Move up"), [step] { step(-1); });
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

void SidebarListView::showMenu(int index, const QPoint& globalPosition) {
    if (QMenu* menu = menuFor(index)) menu->popup(globalPosition);
}

void SidebarListView::contextMenuEvent(QContextMenuEvent* event) {
    int index = -1;
    if (event->reason() == QContextMenuEvent::Mouse) {
        index = itemAt(event->pos());
        if (index >= 0 && items_[std::size_t(index)].kind == Kind::track) activate(index);
    } else if (const auto stop = focusedStop(); stop && items_[std::size_t(*stop)].kind == Kind::track) {
        index = *stop;
        showMenu(index, viewport()->mapToGlobal(layoutOf(index).more.bottomLeft().toPoint()));
        return;
    } else if (const auto selected = selectedIndex()) {
        index = *selected;
    }
    if (index >= 0) showMenu(index, event->globalPos());
}

void SidebarListView::keyPressEvent(QKeyEvent* event) {
    const bool plainKey = (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    if (plainKey && focusedPlaylist_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
                                         event->key() == Qt::Key_Space)) {
        for (std::size_t i = 0; i < items_.size(); ++i) {
            const SidebarItem& item = items_[i];
            if ((item.kind != Kind::localPlaylist && item.kind != Kind::importedPlaylist) || !isFocusedPlaylist(item)) {
                continue;
            }
            if (item.kind == Kind::localPlaylist) {
                if (event->key() == Qt::Key_Space) break;
                // Return opens the playlist, or renames it once its page is open.
                if (isSelected(item)) {
                    emit renameRequested(parts_.models.snapshot().playlists[item.index]);
                } else {
                    activate(int(i));
                }
            } else {
                activate(int(i));
            }
            event->accept();
            return;
        }
    }
    if (plainKey && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)) {
        if (walksActivity_ ? pressFocusedStop() : false) {
            event->accept();
            return;
        }
        if (const auto selected = selectedIndex(); selected && !walksActivity_) {
            activate(*selected);
            if (parts_.rows.canPlay() && !parts_.rows.isPreparing()) play(*selected);
            event->accept();
            return;
        }
    }
    if (plainKey && !(event->modifiers() & Qt::ShiftModifier) && (focusedPlaylist_ || walksActivity_)) {
        const bool backward = event->key() == Qt::Key_Left || event->key() == Qt::Key_Up;
        const bool forward = event->key() == Qt::Key_Right || event->key() == Qt::Key_Down;
        if ((backward || forward) && (walksActivity_ ? moveActivityFocus(backward) : moveFocus(backward))) {
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::keyPressEvent(event);
}

bool SidebarListView::focusNextPrevChild(bool next) {
    if (focusedPlaylist_ && hasFocus() && moveFocus(!next)) return true;
    if (walksActivity_ && hasFocus() && moveActivityFocus(!next)) return true;
    return QAbstractScrollArea::focusNextPrevChild(next);
}

bool SidebarListView::event(QEvent* event) {
    // A song or "Load more" holding the keyboard takes Space and Return from the window's
    // play/pause, as a focused button or song row does.
    if (event->type() == QEvent::ShortcutOverride && focusedStop()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
        if ((key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            modifiers == Qt::NoModifier) {
            event->accept();
            return true;
        }
    }
    return QAbstractScrollArea::event(event);
}

// --- tool tips and accessibility ---------------------------------------------------------------

std::optional<Track> SidebarListView::shownTrack(const SidebarItem& item) const {
    if (item.kind != Kind::track) return std::nullopt;
    if (item.source == SidebarItem::Source::station) {
        const std::vector<Track> upcoming = parts_.models.stationUpcoming();
        if (item.index < upcoming.size()) return upcoming[item.index];
        return std::nullopt;
    }
    if (const Track* track = trackOf(item)) return *track;
    return std::nullopt;
}

QString SidebarListView::playlistTitle(const SidebarItem& item) const {
    const UserSnapshot& snapshot = parts_.models.snapshot();
    if (item.kind == Kind::localPlaylist && item.index < snapshot.playlists.size()) {
        return plain(snapshot.playlists[item.index].name);
    }
    if (item.kind == Kind::importedPlaylist && item.index < snapshot.libraryResources.size()) {
        return plain(snapshot.libraryResources[item.index].title);
    }
    return {};
}

QString SidebarListView::toolTipAt(const QPoint& point) const {
    const int index = itemAt(point);
    if (index < 0) return {};
    const SidebarItem& item = items_[std::size_t(index)];
    const SidebarRowLayout layout = layoutOf(index);
    const Part part = layout.partAt(item, point);
    if (part == Part::toggle) return ContinuationFooterState::toggleLabel();
    if (item.kind == Kind::localPlaylist || item.kind == Kind::importedPlaylist) return playlistTitle(item);
    if (item.kind == Kind::stationHeader) {
        const auto station = parts_.models.playingStation();
        return station ? plain(station->title) : QString();
    }
    const std::optional<Track> track = shownTrack(item);
    if (!track) return {};
    if (part == Part::more) return format(tr("Actions for %@"), {plain(track->title)});
    // The lines as painted: below the credit's line the note, in the credit's line the credit.
    if (!layout.note.isEmpty() && point.y() >= layout.credit.bottom() + metrics_.points(SidebarRowLayout::lineSpacing)) {
        return item.metadata;
    }
    if (point.y() >= layout.credit.top() && point.y() < layout.credit.bottom()) return plain(track->artist);
    return plain(track->title);
}

bool SidebarListView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            // Shown as written: a title is never markup.
            QToolTip::showText(help->globalPos(), text.toHtmlEscaped(), viewport(), itemRect(itemAt(help->pos())));
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

std::vector<int> SidebarListView::itemsInView() const {
    std::vector<int> shown;
    if (items_.empty()) return shown;
    const int height = viewport()->height();
    for (int i = std::max(0, itemAt(QPoint(0, 0))); i < int(items_.size()); ++i) {
        if (itemRect(i).top() >= height) break;
        shown.push_back(i);
    }
    return shown;
}

std::optional<PaintedItem> SidebarListView::paintedItem(int index) const {
    if (index < 0 || index >= int(items_.size())) return std::nullopt;
    const SidebarItem& item = items_[std::size_t(index)];
    PaintedItem shown{.rect = itemRect(index), .role = QAccessible::StaticText, .pressable = false};
    switch (item.kind) {
    case Kind::groupHeading:
        shown.role = QAccessible::Heading;
        shown.name = item.text;
        shown.value = locale().toString(qlonglong(item.count));
        return shown;
    case Kind::dayHeader:
        shown.role = QAccessible::Heading;
        shown.name = item.text;
        return shown;
    case Kind::note:
    case Kind::moveToEnd: shown.name = item.text; return shown;
    case Kind::loadMore:
        shown.role = QAccessible::Button;
        shown.name = item.text;
        shown.focused = hasFocus() && focusedStop() == index;
        shown.pressable = true;
        return shown;
    case Kind::localPlaylist:
    case Kind::importedPlaylist: {
        const UserSnapshot& snapshot = parts_.models.snapshot();
        shown.role = QAccessible::Button;
        shown.name = playlistTitle(item);
        shown.help = shown.name;
        if (item.kind == Kind::localPlaylist && item.index < snapshot.playlists.size()) {
            shown.value = counted(std::int64_t(snapshot.playlists[item.index].entries.size()), "%lld song", "%lld songs",
                                  locale());
        }
        shown.selected = isSelected(item);
        shown.focused = isFocusedPlaylist(item);
        shown.pressable = true;
        return shown;
    }
    case Kind::track: {
        const std::optional<Track> track = shownTrack(item);
        if (!track) return std::nullopt;
        shown.role = QAccessible::ListItem;
        shown.name = plain(track->title);
        shown.value = item.metadata.isEmpty() ? plain(track->artist) : plain(track->artist) + QStringLiteral(", ") + item.metadata;
        shown.help = shown.name;
        shown.selected = isSelected(item);
        shown.focused = hasFocus() && (walksActivity_ ? focusedStop() == index : shown.selected);
        shown.pressable = true;
        return shown;
    }
    case Kind::stationHeader: {
        const auto station = parts_.models.playingStation();
        if (!station) return std::nullopt;
        shown.name = plain(station->title);
        shown.value = tr("Chosen by Apple");
        shown.help = shown.name;
        return shown;
    }
    case Kind::footer:
    case Kind::stationTail: {
        const ContinuationFooterState footer = footerOf(item);
        shown.name = footer.title;
        shown.value = footer.subtitle.value_or(QString());
        return shown;
    }
    }
    return std::nullopt;
}

int SidebarListView::partCount(int index) const {
    if (index < 0 || index >= int(items_.size())) return 0;
    const Kind kind = items_[std::size_t(index)].kind;
    return kind == Kind::track || kind == Kind::footer ? 1 : 0;
}

std::optional<PaintedItem> SidebarListView::paintedPart(int index, int part) const {
    if (part != 0 || partCount(index) == 0) return std::nullopt;
    const SidebarItem& item = items_[std::size_t(index)];
    const SidebarRowLayout layout = layoutOf(index);
    if (item.kind == Kind::footer) {
        const QString label = ContinuationFooterState::toggleLabel();
        return PaintedItem{.name = label, .help = label, .rect = layout.toggle.toAlignedRect(),
                           .role = QAccessible::Button, .checkable = true, .checked = footer_.isOn};
    }
    const std::optional<Track> track = shownTrack(item);
    if (!track) return std::nullopt;
    const QString label = format(tr("Actions for %@"), {plain(track->title)});
    return PaintedItem{.name = label, .help = label, .rect = layout.more.toAlignedRect(), .role = QAccessible::ButtonMenu};
}

void SidebarListView::pressItem(int index, int part) {
    if (index < 0 || index >= int(items_.size())) return;
    const SidebarItem& item = items_[std::size_t(index)];
    if (part == 0 && item.kind == Kind::footer) {
        parts_.models.setContinuesWithStation(!footer_.isOn);
    } else if (part == 0) {
        showMenu(index, viewport()->mapToGlobal(layoutOf(index).more.bottomLeft().toPoint()));
    } else if (item.kind == Kind::loadMore) {
        emit loadMoreRequested();
    } else {
        activate(index);
    }
}

// --- drag and drop ----------------------------------------------------------------------------

void SidebarListView::startDrag(int index) {
    const SidebarItem item = items_[std::size_t(index)];
    if (item.kind == Kind::localPlaylist) {
        const auto& playlists = parts_.models.snapshot().playlists;
        if (item.index >= playlists.size()) return;
        const LocalPlaylist playlist = playlists[item.index];
        auto* data = new QMimeData();
        data->setData(playlistMimeType(),
                      QByteArray::fromStdString(PlaylistListDrag{.version = 1, .playlistID = playlist.id}.encoded()));
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        // The drag picture: the playlist symbol and its name on one line, at most 240 points wide.
        const QFont body = metrics_.body;
        const QFontMetricsF metrics(body);
        const QString name = metrics.elidedText(plain(playlist.name), Qt::ElideRight, 240 - 24 - 16 - 6);
        const QSizeF size(std::min(240.0, 16 + 6 + metrics.horizontalAdvance(name) + 24) , metrics.height() + 24);
        const double ratio = devicePixelRatioF();
        QImage image((size * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(QColor(0x1C, 0x1D, 0x20));
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            tamsel::SymbolPainter::paint(painter, QRectF(12, (size.height() - 16) / 2, 16, 16),
                                         QStringLiteral("music.note.list"), QColor(SessionColors::brightText), nullptr);
            painter.setFont(body);
            painter.setPen(QColor(SessionColors::brightText));
            painter.drawText(QRectF(34, 0, size.width() - 46, size.height()), Qt::AlignLeft | Qt::AlignVCenter, name);
        }
        drag->setPixmap(QPixmap::fromImage(image));
        const UUID token = parts_.dragSession.begin(playlist.id);
        parts_.playlistLog.log(LogLevel::notice, "playlist.drag.native.started");
        drag->exec(Qt::MoveAction, Qt::MoveAction);
        parts_.dragSession.finish(token);
        parts_.playlistLog.log(LogLevel::notice, "playlist.drag.native.ended");
        dragging_ = false;
        return;
    }
    if (item.kind == Kind::track && item.source == SidebarItem::Source::queue) {
        const auto& entries = parts_.models.queue().entries;
        if (upcomingStart_ + item.index >= entries.size()) return;
        const QueueEntry entry = entries[upcomingStart_ + item.index];
        auto* drag = new QDrag(this);
        drag->setMimeData(new MusicDragMimeData(MusicDrag::queueEntry(entry.id), parts_.dragLog));
        MusicDrop::dragEnded(drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction), parts_.dragLog);
        dragging_ = false;
    }
}

SidebarListView::DropKind SidebarListView::dropKind(int index, const QMimeData* data) const {
    if (index < 0 || index >= int(items_.size()) || data == nullptr) return DropKind::none;
    const SidebarItem& item = items_[std::size_t(index)];
    const bool playlistRow = item.kind == Kind::localPlaylist;
    if (data->hasFormat(playlistMimeType())) {
        // Only a drag of this list's own, still in flight, may move a playlist.
        if ((playlistRow || item.kind == Kind::moveToEnd) && parts_.dragSession.playlistID()) return DropKind::playlist;
        return DropKind::none;
    }
    if (!data->hasFormat(MusicDragEnvelope::mimeType())) return DropKind::none;
    if (playlistRow) return DropKind::music;
    const bool queueRow = item.kind == Kind::track && item.source == SidebarItem::Source::queue;
    if (queueRow || (item.acceptsMusic && item.kind != Kind::track)) return DropKind::queue;
    return DropKind::none;
}

bool SidebarListView::acceptsDrop(int index, const QMimeData* data) const {
    return dropKind(index, data) != DropKind::none;
}

bool SidebarListView::dropOn(int index, const QMimeData* data) {
    const DropKind kind = dropKind(index, data);
    if (kind == DropKind::none) return false;
    const SidebarItem item = items_[std::size_t(index)];
    const UserSnapshot& snapshot = parts_.models.snapshot();
    if (kind == DropKind::playlist) {
        parts_.playlistLog.log(LogLevel::notice, "playlist.drop.received");
        const std::optional<UUID> live = parts_.dragSession.playlistID();
        std::optional<PlaylistListDrag> record;
        try {
            record = PlaylistListDrag::decode(data->data(playlistMimeType()).toStdString());
        } catch (const std::exception&) {
            record.reset();
        }
        if (!record || !live || record->playlistID != *live) {
            parts_.playlistLog.log(LogLevel::notice, "playlist.drop.invalid");
            return false;
        }
        std::optional<UUID> before;
        if (item.kind == Kind::localPlaylist) {
            if (item.index >= snapshot.playlists.size()) return false;
            before = snapshot.playlists[item.index].id;
        }
        const bool moved = parts_.models.movePlaylist(record->playlistID, before);
        parts_.playlistLog.log(LogLevel::notice, moved ? "playlist.drop.applied" : "playlist.drop.rejected");
        return moved;
    }
    // A playlist row is one drop zone with the playlist list: it logs a music drop in the
    // playlist category, under its own names.
    const bool ontoPlaylist = kind == DropKind::music;
    if (ontoPlaylist) {
        parts_.playlistLog.log(LogLevel::notice, "playlist.drop.received");
        if (!data->hasFormat(MusicDragEnvelope::mimeType())) return false;
    } else if (!MusicDrop::negotiate(data->formats(), 1, parts_.dragLog)) {
        return false;
    }
    const QByteArray bytes = data->data(MusicDragEnvelope::mimeType());
    std::optional<QByteArray> loaded;
    if (!bytes.isEmpty()) loaded = bytes;
    std::function<bool(const MusicDrag&)> receive;
    MusicDropModels& drops = parts_.models.drops();
    if (kind == DropKind::music) {
        if (item.index >= snapshot.playlists.size()) return false;
        const UUID playlistID = snapshot.playlists[item.index].id;
        receive = [&drops, playlistID](const MusicDrag& drag) {
            return MusicDrop::applyToPlaylist(drag, playlistID, std::nullopt, drops);
        };
    } else {
        std::optional<UUID> before;
        if (item.kind == Kind::track) {
            const auto& entries = parts_.models.queue().entries;
            if (upcomingStart_ + item.index >= entries.size()) return false;
            before = entries[upcomingStart_ + item.index].id;
        }
        receive = [&drops, before](const MusicDrag& drag) { return MusicDrop::applyToQueue(drag, before, drops); };
    }
    SidebarModels& models = parts_.models;
    QMetaObject::invokeMethod(
        this,
        [loaded, receive, log = ontoPlaylist ? parts_.playlistLog : parts_.dragLog, ontoPlaylist, &models,
         trust = drops.artworkTrust()] {
            MusicDrop::deliver(loaded, receive, [&models](const QString& message) { models.showError(message); }, log,
                               ontoPlaylist ? MusicDrop::playlistRowEvents : MusicDropEvents{}, trust);
        },
        Qt::QueuedConnection);
    return true;
}

void SidebarListView::dragEnterEvent(QDragEnterEvent* event) {
    const QMimeData* data = event->mimeData();
    if (!data || !(data->hasFormat(playlistMimeType()) || data->hasFormat(MusicDragEnvelope::mimeType()))) {
        event->ignore();
        return;
    }
    dragMoveEvent(event);
    // Taken wherever the drag comes in, whatever row lies there: the desktop hands the later
    // moves and the drop only to a list that took the entry, and a drag that comes in over a
    // heading goes on to a playlist or a song of the queue. Each move answers for its own row.
    event->accept();
}

void SidebarListView::dragMoveEvent(QDragMoveEvent* event) {
    const int index = itemAt(event->position().toPoint());
    const DropKind kind = dropKind(index, event->mimeData());
    if (index != dropTarget_ || kind != dropTargetKind_) {
        dropTarget_ = kind == DropKind::none ? -1 : index;
        dropTargetKind_ = kind;
        viewport()->update();
    }
    if (kind == DropKind::none) {
        event->ignore(itemRect(index));
        return;
    }
    event->setDropAction(kind == DropKind::music ? Qt::CopyAction : Qt::MoveAction);
    event->accept(itemRect(index));
}

void SidebarListView::dragLeaveEvent(QDragLeaveEvent* event) {
    dropTarget_ = -1;
    dropTargetKind_ = DropKind::none;
    viewport()->update();
    event->accept();
}

void SidebarListView::dropEvent(QDropEvent* event) {
    const int index = itemAt(event->position().toPoint());
    dropTarget_ = -1;
    dropTargetKind_ = DropKind::none;
    viewport()->update();
    if (dropOn(index, event->mimeData())) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

}  // namespace lorvane
