// The collection bar's pieces and their shared width class.
#include "Lorvane/pages/ResourceCollectionBar.h"

#include <QResizeEvent>

#include "Lorvane/pages/CollectionBarLayout.h"
#include "Lorvane/pages/CollectionFilterBar.h"
#include "Lorvane/pages/ResourceDetailActions.h"

namespace lorvane {

ResourceCollectionBar::ResourceCollectionBar(QWidget* parent, bool sorts) : QWidget(parent) {
    layout_ = new CollectionBarLayout(this);
    actions_ = new ResourceDetailActions(this);
    actions_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    filters_ = new CollectionFilterBar(sorts, this);
    layout_->addWidget(actions_);
    layout_->addWidget(filters_);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The pieces may stand side by side or stacked, so the bar's height depends on the width it
    // gets.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Needs both pieces built; it brings them to the same density as the bar before any resize.
    applyDensity(CollectionBarDensity::regular);
}

void ResourceCollectionBar::applyDensity(CollectionBarDensity density) {
    density_ = density;
    actions_->setDensity(density);
    filters_->setSharedDensity(density);
}

void ResourceCollectionBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Divided by the text scale, so larger text reaches the narrower classes sooner: 900 points at
    // 1.5 count as 600.
    const CollectionBarDensity density = CollectionBarDensities::forWidth(event->size().width() / filters_->textScale());
    if (density != density_) {
        applyDensity(density);
        // The pieces may have changed size with the density, so the layout must drop what it
        // worked out before.
        layout_->invalidate();
    }
}

}  // namespace lorvane
