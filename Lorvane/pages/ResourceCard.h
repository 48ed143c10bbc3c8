// One resource card as a widget, for the short bounded rows (shelves of at most a few dozen): the
// same drawing as the grid's cards, its arrow badge under the pointer, a click that opens the
// resource and a context menu that pins or unpins it.
#pragma once

#include <QImage>
#include <QWidget>

#include <optional>

#include "Lorvane/pages/ResourceCardActions.h"
#include "Lorvane/pages/ResourceCardCaption.h"
#include "Lorvane/tracks/ArtworkLoader.h"

namespace lorvane {

class ResourceCard final : public QWidget {
    Q_OBJECT
public:
    ResourceCard(MusicResource resource, ResourceCardActions& actions, ArtworkLoader* artwork,
                 QWidget* parent = nullptr);

    const MusicResource& resource() const { return resource_; }
    bool isHovered() const { return hovered_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    MusicResource resource_{};
    ResourceCardActions& actions_;
    ArtworkLoader* artwork_{};
    std::optional<QImage> picture_{};
    std::optional<ResourceCardCaption> caption_{};
    bool asked_ = false;
    bool hovered_ = false;
};

}  // namespace lorvane
