// One resource card as a widget, for the short bounded rows (shelves of at most a few dozen): the
// same drawing as the grid's cards, its arrow badge under the pointer, a click that opens the
// resource and a context menu that pins or unpins it. A row of cards is one Tab stop, its current
// card: Return or Space opens it, the arrows, Home, End, Page Up and Page Down move to another card
// of the row and the menu key opens its menu.
#pragma once

#include <QImage>
#include <QWidget>

#include <optional>
#include <vector>

#include "Lorvane/pages/ResourceCardActions.h"
#include "Lorvane/pages/ResourceCardCaption.h"
#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/views/PressableAccessible.h"

namespace lorvane {

class ResourceCard final : public QWidget, public Pressable {
    Q_OBJECT
public:
    ResourceCard(MusicResource resource, ResourceCardActions& actions, ArtworkLoader* artwork,
                 QWidget* parent = nullptr);

    const MusicResource& resource() const { return resource_; }
    // Shows another resource in the same card (a shelf filled again), asking for its artwork.
    void setResource(MusicResource resource);
    bool isHovered() const { return hovered_; }
    // The card's geometry at its font's type size.
    const ResourceCardLayout& layout() const { return layout_; }
    QSize sizeHint() const override;
    // Opens the card's page.
    void press() override;
    // Leaves one card of a row in the window's Tab chain: the one with the keyboard, else the one
    // that held the stop before, else the first. Called whenever a row's cards change.
    static void keepOneTabStop(QWidget& row);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // The cards of the row the card stands in, in their order.
    std::vector<ResourceCard*> row() const;
    void askForArtwork();
    void describe();
    const ResourceCardCaption& caption();
    QRect cardRect() const { return {0, 0, layout_.cardWidth(), height()}; }

    MusicResource resource_{};
    ResourceCardActions& actions_;
    ArtworkLoader* artwork_{};
    ResourceCardLayout layout_{};
    std::optional<QImage> picture_{};
    std::optional<ResourceCardCaption> caption_{};
    bool asked_ = false;
    bool hovered_ = false;
};

}  // namespace lorvane
