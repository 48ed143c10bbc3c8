// The sidebar's one scrolling list, virtual: it holds plain row values (kinds and positions in the
// models' own lists) and paints only the rows in view, so a queue of any length costs the same
// widgets. It hit-tests with the layout it paints with, opens the rows' menus, starts playlist
// and queue drags, and takes playlist and music drops after checking them. Its rows show tool tips
// (the full title, what "…" and the switch do) and are accessible children with their names.
#pragma once

#include <QAbstractScrollArea>
#include <QImage>
#include <QMimeData>

#include <optional>
#include <vector>

#include "Lorvane/sidebar/ContinuationFooterState.h"
#include "Lorvane/sidebar/PlaylistDragSession.h"
#include "Lorvane/sidebar/SidebarItem.h"
#include "Lorvane/sidebar/SidebarModels.h"
#include "Lorvane/sidebar/SidebarRowLayout.h"
#include "Lorvane/sidebar/SidebarRowPainters.h"
#include "Lorvane/sidebar/SidebarStops.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/tracks/PaintedArtwork.h"
#include "Lorvane/tracks/TrackRowModels.h"
#include "Lorvane/views/PaintedItems.h"
#include "LorvaneCore/foundation/Log.h"
#include "LorvaneCore/navigation/SidebarPlaylistFocus.h"

namespace lorvane {

class SidebarListView final : public QAbstractScrollArea, public PaintedItems {
    Q_OBJECT

public:
    struct Parts {
        SidebarModels& models;
        TrackRowModels& rows;
        PlaylistDragSession& dragSession;
        ArtworkLoader* artwork = nullptr;
        // The "DragDrop" category of music drags, "PlaylistDragDrop" of playlist drags.
        Log dragLog{"DragDrop", nullptr};
        Log playlistLog{"PlaylistDragDrop", nullptr};
    };
    static constexpr double dragDistance = 5;
    static QString playlistMimeType();

    explicit SidebarListView(Parts parts, QWidget* parent = nullptr);

    // New rows; the scroll position stays. `upcomingStart` is where the queue's upcoming entries
    // begin among its entries.
    void setItems(std::vector<SidebarItem> items, std::size_t upcomingStart);
    void setFooter(ContinuationFooterState footer) { footer_ = std::move(footer); }
    const std::vector<SidebarItem>& items() const { return items_; }
    int itemCount() const { return int(items_.size()); }
    QRect itemRect(int index) const;  // in the viewport
    int itemAt(const QPoint& point) const;
    SidebarRowLayout layoutOf(int index) const;
    // The type metrics the rows are laid out and painted with, taken from the list's font.
    const SidebarRowMetrics& metrics() const { return metrics_; }
    int lastPaintedItems() const { return lastPaintedItems_; }
    void scrollToItem(int index);

    const std::optional<SidebarActivitySelection>& selection() const { return selection_; }
    void setSelection(std::optional<SidebarActivitySelection> selection);
    // The list is one Tab stop, whatever it shows: Tab into it comes to the stop that held the
    // keys (with none, its first stop; Shift+Tab its last) and the next Tab leaves it. Inside it
    // the arrows, Home, End, Page Up and Page Down walk its stops: the playlists on the playlists
    // tab, the songs and then "Load more" on the activity tabs. The stop is kept by the row's
    // identity, so a queue that moves on keeps it on its song.
    const std::optional<SidebarPlaylistFocus>& focusedPlaylist() const { return stops_.playlist; }
    void setFocusedPlaylist(std::optional<SidebarPlaylistFocus> focus);
    void setFocusOrder(std::vector<SidebarPlaylistFocus> order) { stops_.order = std::move(order); }
    void setWalksActivity(bool walks);
    bool walksActivity() const { return stops_.walksActivity; }
    const std::optional<SidebarActivitySelection>& focusedActivity() const { return stops_.activity; }
    bool focusesLoadMore() const { return stops_.loadMore; }
    // The item of the stop that holds the keyboard, if it is listed.
    std::optional<int> focusedStop() const;

    // The row's song, for song rows.
    const Track* trackOf(const SidebarItem& item) const;
    // The actions a click, Return or the menus run.
    void activate(int index);
    void play(int index);
    QMenu* menuFor(int index);
    // A drop of `data` on the item: false when refused (checked before anything changes).
    bool dropOn(int index, const QMimeData* data);
    bool acceptsDrop(int index, const QMimeData* data) const;

    // What the row's part under a point shows as its tool tip; empty for none.
    QString toolTipAt(const QPoint& point) const;

    // PaintedItems
    QWidget& itemSurface() override { return *viewport(); }
    std::vector<int> itemsInView() const override;
    std::optional<PaintedItem> paintedItem(int index) const override;
    std::optional<QRect> currentItemRect() const override;
    int partCount(int index) const override;
    std::optional<PaintedItem> paintedPart(int index, int part) const override;
    void pressItem(int index, int part) override;

signals:
    void loadMoreRequested();
    void renameRequested(const LocalPlaylist& playlist);
    void deleteRequested(const LocalPlaylist& playlist);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    using Kind = SidebarItem::Kind;
    using Part = SidebarRowLayout::Part;
    enum class DropKind { none, playlist, music, queue };
    DropKind dropKind(int index, const QMimeData* data) const;
    void relayout();
    // The list's least height: its first rows whole in any window, the sidebar scrolling around it.
    void keepRows();
    void takeTypeMetrics();
    // The space above the playlists tab's Apple Music section.
    double sectionSpacing() const { return metrics_.points(16); }
    // `focusedStop` is the activity stop holding the keys, found once by the paint that draws the rows.
    void paintItem(QPainter& painter, int index, const QRectF& rect, std::optional<int> focusedStop);
    const QImage* pictureFor(const QRectF& rect, const std::optional<URL>& url);
    std::optional<SidebarPlaylistRowPainter::Row> playlistRow(const SidebarItem& item, const SidebarRowLayout& layout);
    void startDrag(int index);
    void showMenu(int index, const QPoint& globalPosition);
    ContinuationFooterState footerOf(const SidebarItem& item) const;
    bool isSelected(const SidebarItem& item) const;
    bool isFocusedPlaylist(const SidebarItem& item) const;
    // Gives item `index` the keys' stop, in view, and tells a listening screen reader.
    void focusStop(int index);
    // A key that walks the stops (ListKeys) moves the stop; false for any other key.
    bool walk(int key, Qt::KeyboardModifiers modifiers);
    // Return, Enter or Space on the focused activity stop: false when none holds the keyboard.
    bool pressFocusedStop();
    // Return or Enter on the focused playlist opens it (renames it once open); false when no
    // playlist holds the keyboard or the key does nothing to it.
    bool pressFocusedPlaylist(int key);
    std::optional<int> selectedIndex() const;
    // The song a song row shows, the station's included.
    std::optional<Track> shownTrack(const SidebarItem& item) const;
    QString playlistTitle(const SidebarItem& item) const;

    Parts parts_;
    SidebarRowMetrics metrics_ = SidebarRowMetrics::standard();
    std::vector<SidebarItem> items_;
    // The tallest row's height, which a turn of the wheel over a cut list leaves room for.
    int tallestRow_ = 0;
    std::vector<double> offsets_;  // the top of each item, and the total height last
    std::size_t upcomingStart_ = 0;
    ContinuationFooterState footer_;
    std::optional<SidebarActivitySelection> selection_;
    SidebarStops stops_;
    int hovered_ = -1;
    SidebarRowLayout::Part hoveredPart_ = SidebarRowLayout::Part::none;
    int pressed_ = -1;
    QPointF pressPosition_;
    bool dragging_ = false;
    int dropTarget_ = -1;
    DropKind dropTargetKind_ = DropKind::none;
    int lastPaintedItems_ = 0;
    PaintedArtwork pictures_{parts_.artwork, *viewport(), 256};
};

}  // namespace lorvane
