// The one card grid: every album, artist, playlist or station list of a page is this one widget
// over an item model of the model's list. Its columns follow its width; it paints only the cards
// on screen, so 5,000 cards cost what 100 do. It stands in a page either at its full height or,
// windowed, as the page's long list drawn from a scroll offset. A click opens the card's resource,
// the context menu pins or unpins it, and a hovered card shows its arrow badge. From the keyboard
// it keeps a current card (arrows move it, Return opens it, the menu key opens its menu), and
// screen readers see each card in view as a child named after its resource.
#pragma once

#include <QWidget>

#include <map>
#include <optional>

#include "Lorvane/pages/ResourceCardActions.h"
#include "Lorvane/pages/ResourceListSource.h"
#include "Lorvane/pages/ScrollBody.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/pages/ResourceCardCaptions.h"
#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/tracks/PaintedArtwork.h"
#include "Lorvane/views/CoalescedRefresh.h"
#include "Lorvane/views/PaintedItems.h"
#include "Lorvane/views/RevisionListModel.h"

namespace lorvane {

class ResourceGridView final : public QWidget, public ScrollBody, public PaintedItems {
    Q_OBJECT
public:
    struct Parts {
        ResourceListSource& source;
        ResourceCardActions& actions;
        ArtworkLoader* artwork = nullptr;
        // The album case drawn ahead at the card's width by a longer-lived owner (the pane builds
        // a grid per page); without it the grid draws its own once.
        const QImage* caseImage = nullptr;
        // The captions laid out lately, kept by the same owner and handed from grid to grid, so a
        // page opened again draws its cards without laying their captions out afresh; without
        // them the grid keeps its own.
        ResourceCardCaptions* captions = nullptr;
    };

    explicit ResourceGridView(Parts parts, QWidget* parent = nullptr);

    RevisionListModel& model() { return model_; }
    const ResourceCardActions& actions() const { return actions_; }
    const MusicResource& resource(int index) const { return source_.resource(index); }
    void refresh();
    void setWindowed(bool windowed);

    int indexAt(const QPoint& point) const;
    QRect cardRect(int index) const;
    int hoveredIndex() const { return hovered_; }
    // The card the keyboard acts on; -1 for none.
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    int lastPaintedCards() const { return lastPainted_; }
    // The cards' geometry at the grid's type size.
    const ResourceCardLayout& layout() const { return layout_; }

    // ScrollBody
    QWidget& bodyWidget() override { return *this; }
    int contentHeight(int width) override;
    void setScrollOffset(int offset) override;

    bool hasHeightForWidth() const override { return !windowed_; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // PaintedItems
    QWidget& itemSurface() override { return *this; }
    std::vector<int> itemsInView() const override;
    std::optional<PaintedItem> paintedItem(int index) const override;
    std::optional<QRect> currentItemRect() const override;
    void pressItem(int index, int part) override;
    void takeCurrent(const QString& identity, QPoint near) override;

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void measureCards();
    // The card height over the whole list at `layout`, measured once per card width.
    int measuredHeight(const ResourceCardLayout& layout) const;
    // Takes the layout of the font's type size fitted to the grid's width; measures again on a change.
    void fitLayout();
    void growForShownCaptions(const QRect& area);
    const QImage* artworkFor(const MusicResource& resource);
    const QImage* caseImage();
    int readableCount() const;
    void setHovered(int index);
    void showMenu(int index, const QPoint& globalPosition);
    void open(int index);
    // The current card follows its resource when the list changes; an emptied grid, or one whose
    // list no longer holds it, keeps its identity for the list that holds it again.
    void followCurrent();
    void noteCurrent(int index);

    ResourceListSource& source_;
    ResourceCardActions& actions_;
    ArtworkLoader* artwork_{};
    const QImage* sharedCase_{};
    RevisionListModel model_;
    CoalescedRefresh refreshes_{this, [this] { refresh(); }};
    bool windowed_ = false;
    int offset_ = 0;
    int hovered_ = -1;
    int pressed_ = -1;
    int current_ = -1;
    // What the current card stands for, kept while its card is away.
    std::optional<ResourceID> currentID_;
    int lastPainted_ = 0;
    PaintedArtwork pictures_{artwork_, *this, 256};
    // At the font's type size, and the same fitted to the width the grid stands at.
    ResourceCardLayout fontLayout_;
    ResourceCardLayout layout_;
    // Measured again only when the list or the type size changes.
    // Every row is as tall as the tallest card: the rows stay a function of the width alone.
    int cardHeight_;
    // The card heights measured over the whole list, by card width: a layout asks the height for
    // many widths before the grid stands at one, and each measure reads every card.
    mutable std::map<int, int> measured_;
    ResourceCardCaptions ownCaptions_{};
    ResourceCardCaptions* captions_ = &ownCaptions_;
    // The album case at the card's size, drawn once for the screen's pixel ratio.
    QImage caseImage_{};
};

}  // namespace lorvane
