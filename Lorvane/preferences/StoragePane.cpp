// The Storage pane's widgets.
#include "Lorvane/preferences/StoragePane.h"

#include "Lorvane/access/Library.h"
#include "Lorvane/preferences/PreferencesHost.h"
#include "Lorvane/views/Localized.h"
#include "TamselUI/BrandFocusRing.h"
#include "TamselUI/KitAccessible.h"
#include "TamselUI/KitPushButton.h"
#include "TamselUI/PreferencesRows.h"
#include "TamselUI/PaintCache.h"
#include "TamselUI/SymbolPainter.h"
#include "TamselUI/SystemColor.h"
#include "TamselUI/TextStyle.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace lorvane {

// Shows the cache figures with their clear buttons, a part that folds out with the details, and
// the button that starts the reset. refresh() gathers the models' values into one input, has
// storagePaneState() turn it into state_, and copies that into the widgets. The clear buttons call
// the host directly, while the fold state and the reset sheet belong to the owner and are reached
// through the bindings. The pane listens to no model itself, so its owner must call refresh()
// after a change.
StoragePane::StoragePane(PreferencesParts parts, Bindings bindings, QWidget* parent)
    : QWidget(parent), parts_(parts), bindings_(std::move(bindings)) {
    // Computed before any widget is made, because the rows below take their first texts from
    // state_.
    state_ = storagePaneState(input(parts_, bindings_.showsDetails(), locale()));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(32);

    auto* cache = new tamsel::PreferencesGroup(tr("Cache"), this);
    clearAll_ = tamsel::makePreferencesButton(tr("Clear all caches"));
    connect(clearAll_, &QAbstractButton::clicked, this, [this] { parts_.host.clearCaches(); });
    cacheSize_ = new tamsel::PreferencesRow(tr("Cache size"), state_.cacheSize, false, clearAll_);
    cache->add(cacheSize_);
    cache->add(new tamsel::PreferencesNote(
        tr("Removes temporary images and catalog results. Your library, playlists, ratings and queue are kept.")));

    disclosure_ = new tamsel::KitButton;
    disclosure_->setFocusPolicy(Qt::StrongFocus);
    disclosure_->setMinimumHeight(44);
    disclosure_->setAccessibleName(tr("Cache details"));
    tamsel::KitAccessible::setExpanded(*disclosure_, false);
    disclosure_->setFont(tamsel::textStyleFont(tamsel::TextStyle::title3));
    // This runs at each later paint, not now, and reads state_ at that time, so the symbol follows
    // the fold state without being set on the button.
    disclosure_->setPainter([this](QPainter& painter, const tamsel::KitButton& button) {
        painter.setRenderHint(QPainter::Antialiasing);
        const tamsel::ColorScheme scheme = button.environment().colorScheme;
        const QColor label = tamsel::systemColor(tamsel::SystemColor::label, scheme);
        const double side = 14;
        // The symbol is 14 wide, centred in a column of 20, so it starts at (20 - 14) / 2 = 3. In
        // a button 44 high it starts at (44 - 14) / 2 = 15 from the top. The text begins at 28,
        // which leaves 8 after the column.
        tamsel::SymbolPainter::paint(painter, QRectF((20 - side) / 2, (button.height() - side) / 2, side, side),
                                     state_.disclosureSymbol, label, tamsel::PaintCache::of(&button));
        painter.setPen(label);
        painter.setFont(button.font());
        painter.drawText(QRectF(28, 0, button.width() - 28, button.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         tr("Cache details"));
    });
    new tamsel::BrandFocusRing(disclosure_, tamsel::RingShape::roundedRectangle, 12);
    connect(disclosure_, &QAbstractButton::clicked, this, [this] {
        // The flag is kept by the owner, so the details stay open when the pane is built again.
        // Setting it sends no model signal, so the pane refreshes itself here.
        bindings_.setShowsDetails(!bindings_.showsDetails());
        refresh();
    });
    cache->add(disclosure_);

    // The detail rows share one parent, so refresh() folds them all by hiding a single widget.
    details_ = new QWidget;
    auto* detailRows = new QVBoxLayout(details_);
    detailRows->setContentsMargins(0, 0, 0, 0);
    detailRows->setSpacing(0);
    entries_ = new tamsel::PreferencesValueRow(tr("Cached catalog responses"), state_.catalogEntries, details_);
    detailRows->addWidget(entries_);
    oldest_ = new tamsel::PreferencesValueRow(tr("Oldest cached response"), state_.oldestEntry, details_);
    detailRows->addWidget(oldest_);
    clearImage_ = tamsel::makePreferencesButton(tr("Clear image cache"));
    connect(clearImage_, &QAbstractButton::clicked, this, [this] { parts_.host.clearImageCache(); });
    image_ = new tamsel::PreferencesRow(tr("Image cache size"), state_.imageCacheSize, false, clearImage_, details_);
    detailRows->addWidget(image_);
    clearCatalog_ = tamsel::makePreferencesButton(tr("Clear catalog cache"));
    connect(clearCatalog_, &QAbstractButton::clicked, this, [this] { parts_.host.clearCatalogCache(); });
    catalog_ = new tamsel::PreferencesRow(tr("Catalog cache size"), state_.catalogCacheSize, false, clearCatalog_, details_);
    detailRows->addWidget(catalog_);
    cache->add(details_);
    column->addWidget(cache);

    auto* startOver = new tamsel::PreferencesGroup(tr("Start over"), this);
    startOver->add(new tamsel::PreferencesNote(startOverNote(parts_.host.syncs())));
    auto* buttonRow = new QWidget;
    buttonRow->setMinimumHeight(44);
    auto* trailing = new QHBoxLayout(buttonRow);
    trailing->setContentsMargins(0, 0, 0, 0);
    trailing->addStretch(1);
    startOver_ = tamsel::makePreferencesButton(tr("Start over in Lorvane…"), buttonRow);
    // Nothing is deleted by this click; it only asks the owner to show the confirmation sheet.
    connect(startOver_, &QAbstractButton::clicked, this, [this] { bindings_.showReset(); });
    trailing->addWidget(startOver_, 0, Qt::AlignVCenter);
    startOver->add(buttonRow);
    column->addWidget(startOver);
    // Sets what the constructors above did not: whether the details are visible and whether the
    // buttons are enabled.
    refresh();
}

bool StoragePane::event(QEvent* event) {
    // The button's colour scheme comes from its environment, which can change when the pane gets a
    // parent or is first shown. Without this the colour would stay as it was until the next
    // refresh().
    if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange) {
        startOver_->setLabelColor(tamsel::preferencesDestructiveColor(startOver_->environment().colorScheme));
    }
    return QWidget::event(event);
}

// Collects all that the pane's texts and flags depend on into one value, so storagePaneState()
// needs no access to the models.
StoragePaneInput StoragePane::input(const PreferencesParts& parts, bool showsDetails, const QLocale& locale) {
    return {parts.host.preferenceMetrics(), parts.host.isMaintainingData(), parts.library.isSyncing(), showsDetails, locale};
}

void StoragePane::refresh() {
    // Must come first, since everything below reads state_. The locale is asked for each time, so
    // a changed one reaches the texts.
    state_ = storagePaneState(input(parts_, bindings_.showsDetails(), locale()));
    cacheSize_->setNote(state_.cacheSize);
    entries_->setValue(state_.catalogEntries);
    oldest_->setValue(state_.oldestEntry);
    image_->setNote(state_.imageCacheSize);
    catalog_->setNote(state_.catalogCacheSize);
    details_->setVisible(state_.showsDetails);
    tamsel::KitAccessible::setExpanded(*disclosure_, state_.showsDetails);
    // The button's painter reads the symbol from state_, and Qt cannot know that it changed, so a
    // repaint is requested.
    disclosure_->update();
    // The disclosure button is left out, so the details can still be opened and closed while the
    // others are disabled.
    for (tamsel::KitPushButton* button : {clearAll_, clearImage_, clearCatalog_, startOver_}) {
        button->setEnabled(!state_.isBusy);
    }
    startOver_->setLabelColor(tamsel::preferencesDestructiveColor(startOver_->environment().colorScheme));
}

}  // namespace lorvane
