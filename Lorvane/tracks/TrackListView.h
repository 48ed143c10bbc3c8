// The one way songs are shown: a virtual list of song rows over an item model of a model's
// list. It is as tall as its rows and paints only the exposed ones (it sits in the content
// pane's scroll area), or, windowed, it is as tall as the part of the page it shows and draws its
// rows from a scroll offset the page gives, so no widget grows with the list; clicks, the rubber
// band, the context menu, Return and Space, and drags all work on the painted rows through the
// row layout the painting used. From the keyboard each row is a stop: the arrows move the current
// row and leave the list past its ends, and screen readers see each row in view, with its buttons.
#pragma once

#include "Lorvane/views/CoalescedRefresh.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>

#include <QMenu>

#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/tracks/PaintedArtwork.h"
#include "Lorvane/tracks/MarqueeSelectionTarget.h"
#include "Lorvane/tracks/TrackListSource.h"
#include "Lorvane/tracks/TrackMarquee.h"
#include "Lorvane/tracks/TrackRowLayout.h"
#include "Lorvane/tracks/TrackRowModels.h"
#include "Lorvane/tracks/TrackRowPainter.h"
#include "Lorvane/tracks/TrackRowState.h"
#include "Lorvane/views/PaintedItems.h"
#include "Lorvane/views/RevisionListModel.h"

namespace lorvane {

class TrackListView final : public QWidget, public PaintedItems {
    Q_OBJECT

public:
    struct Parts {
        TrackListSource& source;
        TrackRowModels& models;
        // The page's selection for the rubber band; none: the list has no band.
        MarqueeSelectionTarget* marquee = nullptr;
        ArtworkLoader* artwork = nullptr;
        // Items a list of entries adds to a row's menu (a playlist's moves and removal).
        std::function<void(QMenu& menu, int row)> rowActions{};
    };
    struct Options {
        bool showsTrackNumber = false;
        bool drawsSelectionSurface = true;
        bool isEmbedded = false;
        // The room under the last row and the least height; a list followed by more of the same
        // band's rows (an album's next disc) goes without them.
        bool endsTheBand = true;
    };
    // Room under the last row in which a band can start.
    static constexpr int bottomMargin = 32;
    // Each row is followed by a hairline separator drawn in a pixel of its own.
    static constexpr int separatorRoom = 1;
    static constexpr double separatorThickness = 0.5;
    static constexpr int minimumHeight = 120;

    TrackListView(Parts parts, Options options, QWidget* parent = nullptr);

    RevisionListModel& model() { return model_; }
    // The height of a row that is not resting; a resting row is taller by its third line.
    int rowHeight() const { return rowHeight_; }
    QRect rowRect(int row) const;
    // The row under a point, or -1.
    int rowAt(const QPoint& point) const;
    TrackRowLayout layoutOf(int row) const;
    TrackRowState stateOf(int row) const;
    const TrackMarquee& marquee() const { return marquee_; }
    // Rows painted by the last paint, for the tests of virtual painting.
    int lastPaintedRows() const { return lastPaintedRows_; }
    std::optional<int> currentRow() const { return currentRow_; }
    // The name of a playlist entry's actions button, and the menu it opened last.
    static QString entryActionsName(const Track& track);
    QMenu* lastEntryActions() const { return lastEntryActions_; }

    // Reads the models again now; the signals reach it once per event-loop turn. A change of
    // what rows show reaches the item model as a change of the rows in view that show something
    // else, and only those are painted again.
    void refresh();

    // Windowed: the page sets the list's height and scroll offset; a change of the rows asks the
    // page (the parent) to lay out again instead of resizing the list.
    void setWindowed(bool windowed);
    bool isWindowed() const { return windowed_; }
    void setScrollOffset(int offset);
    int scrollOffset() const { return scrollOffset_; }
    // The height of every row and the room under them.
    int contentHeight() const;

    QSize sizeHint() const override;

    // PaintedItems: the rows in view; in each the play button, the like, rest and dislike buttons
    // and "…", in the order they are drawn.
    QWidget& itemSurface() override { return *this; }
    std::vector<int> itemsInView() const override;
    std::optional<PaintedItem> paintedItem(int index) const override;
    std::optional<QRect> currentItemRect() const override;
    int partCount(int index) const override;
    std::optional<PaintedItem> paintedPart(int index, int part) const override;
    void pressItem(int index, int part) override;
    void takeCurrent(const QString& identity, QPoint near) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<QMenu> lastEntryActions_;
    void scheduleRefresh();
    void fitHeight();
    void takeTypeScale();
    // The rows' heights at the list's width; true when they changed.
    bool placeRowHeights();
    // Finds the resting rows, which are taller; true when they changed.
    bool placeRestingRows();
    int rowTop(int row) const;
    // The row whose rectangle or separator holds the content offset y, or -1 above the first.
    int rowAtOffset(int y) const;
    void updateRow(int row);
    // Makes a row the keyboard's, in view, and tells a listening screen reader.
    void setCurrentRow(int row);
    // Makes `row` the keyboard's without scrolling, and names its song to the keys' owner.
    void noteCurrentRow(int row);
    // Keeps the keyboard's row on the song or entry it stood for after the rows were read anew.
    void placeCurrentRow();
    // Before another list replaces the rows: which song the user looks at (the pointer's row, else
    // the keyboard's in view, else the first in view once the list is scrolled into) and the rows
    // in view nearest it, with their places.
    void takeAnchors();
    // After: the first of them still in the list stands where it stood, the page scrolled for it.
    void keepAnchor();
    // The rows the item model and the list both still hold.
    int readableCount() const;
    // The rows Page Up and Page Down move over: those the list shows at once.
    int rowsPerPage() const;
    void setHover(int row, TrackRowLayout::Part part);
    void activate(int row, TrackRowLayout::Part part, Qt::KeyboardModifiers modifiers);
    void startDrag(int row);
    void openMenu(int row, const QPoint& globalPosition, bool withEntryActions);
    void openEntryActions(int row, const QPoint& globalPosition);
    void updateBand(const QPoint& position, Qt::KeyboardModifiers modifiers);
    void clearBand();
    TrackMarqueePolicy::RowFrames visibleFrames();
    const QImage* artworkFor(const Track& track);
    void armRestTimer(Date earliest);

    TrackListSource& source_;
    TrackRowModels& models_;
    MarqueeSelectionTarget* marqueeTarget_;
    ArtworkLoader* artwork_;
    std::function<void(QMenu&, int)> rowActions_;
    Options options_;
    RevisionListModel model_;
    TrackRowMetrics metrics_;
    int rowHeight_;
    int restingExtra_;
    std::vector<int> restingRows_;
    // What the rows in view showed when they were painted, to tell which rows a change reaches;
    // a row that comes into view is read as the models then stand.
    std::map<int, TrackRowState> shown_;
    // What the rows in view stood for when painted: the source already holds the new list when
    // the item model says it is reset.
    std::map<int, TrackSelectionID> shownIDs_;
    struct Anchor {
        TrackSelectionID id;
        // The row's top in the list's content.
        int top = 0;
    };
    // Nearest first, the song looked at first of all.
    std::vector<Anchor> anchors_;
    // The height the page or the layout last heard of: only a change of it lays the page out.
    int fittedHeight_ = -1;
    CoalescedRefresh refreshes_{this, [this] { refreshUnlessHidden(); }};
    // A change heard while the list sat on a hidden page of a shown window: read once it shows.
    bool refreshOnShow_ = false;
    void refreshUnlessHidden();

    // Pointer state.
    int hoveredRow_ = -1;
    TrackRowLayout::Part hoveredPart_ = TrackRowLayout::Part::none;
    int pressedRow_ = -1;
    TrackRowLayout::Part pressedPart_ = TrackRowLayout::Part::none;
    QPoint pressPosition_;
    bool bandPress_ = false;
    bool bandStarted_ = false;
    std::optional<int> currentRow_;
    // What the keyboard's row stands for: where the rows change, it goes with it.
    std::optional<TrackSelectionID> currentID_;
    int lastPaintedRows_ = 0;
    bool windowed_ = false;
    int scrollOffset_ = 0;

    // The band over the rows; its checkpoint guards the page.
    struct NoMarquee final : MarqueeSelectionTarget {
        TrackSelectionCheckpoint beginBand() override { return {}; }
        void applyMarquee(const std::unordered_set<TrackSelectionID>&, const std::vector<TrackSelectionID>&,
                          const TrackSelectionCheckpoint&) override {}
        void restoreCheckpoint(const TrackSelectionCheckpoint&) override {}
    } noMarquee_;
    TrackMarquee marquee_;
    std::vector<TrackSelectionID> bandOrder_;

    // Pictures of the rows on screen, within a screenful or two.
    PaintedArtwork pictures_{artwork_, *this, 512};
    QTimer restTimer_;
};

}  // namespace lorvane
