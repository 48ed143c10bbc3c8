// The shelf's section and sideways row.
#include "Lorvane/pages/ResourceShelf.h"

#include <QHBoxLayout>
#include <QScrollArea>

#include "Lorvane/pages/ResourceCard.h"
#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/views/Localized.h"

namespace lorvane {

QWidget* ResourceShelf::row(const std::vector<MusicResource>& resources, ResourceCardActions& actions,
                            ArtworkLoader* artwork, bool showsScrollBar, QWidget* parent) {
    auto* area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(showsScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(false);
    // Tab goes to the cards; the row itself has nothing to show a focus on.
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(ResourceCardLayout::gap);
    for (const MusicResource& resource : resources) layout->addWidget(new ResourceCard(resource, actions, artwork, strip));
    strip->adjustSize();
    area->setWidget(strip);
    // The scroll area fills what it is given; the row stands on the page's own background.
    strip->setAutoFillBackground(false);
    area->setProperty(scrollBarSpace, showsScrollBar ? 14 : 0);
    fitHeight(*area, resources);
    return area;
}

// The row is as tall as its tallest card, so a shelf of short captions leaves no empty band
// under its cards.
void ResourceShelf::fitHeight(QScrollArea& area, const std::vector<MusicResource>& resources) {
    area.setFixedHeight(ResourceCardLayout::cardHeight(resources) + area.property(scrollBarSpace).toInt());
}

void ResourceShelf::extend(QWidget* row, const std::vector<MusicResource>& resources, ResourceCardActions& actions,
                           ArtworkLoader* artwork) {
    auto* area = qobject_cast<QScrollArea*>(row);
    QWidget* strip = area ? area->widget() : nullptr;
    if (!strip) return;
    auto* layout = static_cast<QHBoxLayout*>(strip->layout());
    for (std::size_t i = std::size_t(layout->count()); i < resources.size(); ++i) {
        auto* card = new ResourceCard(resources[i], actions, artwork, strip);
        layout->addWidget(card);
        card->show();
    }
    strip->adjustSize();
    fitHeight(*area, resources);
}

SessionContentSection* ResourceShelf::make(const QString& title, const std::vector<MusicResource>& resources,
                                           std::optional<std::int64_t> loadedCount, ResourceCardActions& actions,
                                           ArtworkLoader* artwork, QWidget* parent) {
    std::optional<QString> detail;
    if (loadedCount) {
        const QLocale locale = parent ? parent->locale() : QLocale();
        detail = format(tr("%lld loaded results"), {locale.toString(qlonglong(*loadedCount))});
    }
    auto* section = new SessionContentSection(title, detail, SessionContentMetrics::ContentKind::cards, {},
                                              row(resources, actions, artwork, false), parent);
    section->header()->titleLabel()->setWordWrap(false);
    return section;
}

}  // namespace lorvane
