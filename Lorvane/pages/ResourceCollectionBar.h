// The bar under an album's, artist's or playlist's header: the page's actions beside the filter
// bar, or above it when one row is too narrow. It measures itself and gives both pieces its width
// class, so the actions drop their titles and the filter bar its long texts together.
#pragma once

#include <QWidget>

#include "Lorvane/pages/CollectionBarDensity.h"

namespace lorvane {

class CollectionBarLayout;
class CollectionFilterBar;
class ResourceDetailActions;

class ResourceCollectionBar final : public QWidget {
    Q_OBJECT
public:
    // Without `sorts` the filter bar has no sort menu (a playlist keeps its own order).
    explicit ResourceCollectionBar(QWidget* parent = nullptr, bool sorts = true);

    ResourceDetailActions& actions() const { return *actions_; }
    CollectionFilterBar& filters() const { return *filters_; }
    CollectionBarDensity density() const { return density_; }
    CollectionBarLayout& barLayout() const { return *layout_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyDensity(CollectionBarDensity density);

    ResourceDetailActions* actions_{};
    CollectionFilterBar* filters_{};
    CollectionBarLayout* layout_{};
    CollectionBarDensity density_ = CollectionBarDensity::regular;
};

}  // namespace lorvane
