// The shelf's section and sideways row.
#include "Lorvane/pages/ResourceShelf.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QWheelEvent>
#include <QScrollBar>
#include <QScrollArea>

#include <optional>
#include <utility>
#include <vector>

#include "Lorvane/pages/ResourceCard.h"
#include "Lorvane/pages/ResourceCardLayout.h"
#include "Lorvane/pages/TabOrder.h"
#include "Lorvane/views/FontFollower.h"
#include "Lorvane/views/Localized.h"

namespace lorvane {

namespace {

// The row is as tall as its tallest card, so a shelf of short captions leaves no empty band
// under its cards; the scroll bar's room is kept only while the cards are wider than the row.
// `cardHeight` is that tallest card's height at `layout`.
void fitHeight(QScrollArea& area, int scrollBarSpace, const ResourceCardLayout& layout, int cardHeight) {
    QWidget* strip = area.widget();
    if (strip == nullptr) return;
    if (strip->layout() != nullptr) strip->layout()->setSpacing(layout.gap());
    strip->adjustSize();
    const bool scrolls = strip->width() > area.width();
    area.setFixedHeight(cardHeight + (scrolls ? scrollBarSpace : 0));
}

// The sideways row: its cards and its height follow the type size. The tallest card is measured
// again only when the cards or the type size change, not for every width the row is given.
class ShelfRow final : public QScrollArea {
public:
    ShelfRow(bool showsScrollBar, QWidget* parent) : QScrollArea(parent), scrollBarSpace_(showsScrollBar ? 14 : 0) {
        FontFollower::follow(this, [this] { fit(); });
    }
    void fit() {
        const ResourceCardLayout layout = ResourceCardLayout::of(*this);
        if (!measured_ || measured_->first != layout) measured_.emplace(layout, tallestCard(layout));
        fitHeight(*this, scrollBarSpace_, layout, measured_->second);
    }
    // The row's cards changed: they are measured anew.
    void refit() {
        measured_.reset();
        fit();
    }

protected:
    // Shift turns the wheel sideways over a shelf that scrolls, as Alt does in every scroll area,
    // so a mouse without a sideways wheel brings back the cards off either edge; the plain wheel
    // stays the page's.
    void wheelEvent(QWheelEvent* event) override {
        const bool sideways = (event->modifiers() & Qt::ShiftModifier) && event->angleDelta().x() == 0 &&
                              event->angleDelta().y() != 0 && horizontalScrollBar()->maximum() > 0;
        if (!sideways) return QScrollArea::wheelEvent(event);
        QWheelEvent turned(event->position(), event->globalPosition(), event->pixelDelta().transposed(),
                           event->angleDelta().transposed(), event->buttons(),
                           event->modifiers() & ~Qt::KeyboardModifiers(Qt::ShiftModifier), event->phase(),
                           event->inverted(), event->source());
        QCoreApplication::sendEvent(horizontalScrollBar(), &turned);
        // Kept at a shelf's end too: the page does not jump a screenful instead.
        event->accept();
    }

    void resizeEvent(QResizeEvent* event) override {
        QScrollArea::resizeEvent(event);
        if (event->size().width() != event->oldSize().width()) fit();
    }

private:
    int tallestCard(const ResourceCardLayout& layout) const {
        std::vector<const ResourceCard*> cards;
        if (QWidget* strip = widget()) {
            for (QObject* child : strip->children()) {
                if (auto* card = qobject_cast<ResourceCard*>(child)) cards.push_back(card);
            }
        }
        return layout.cardHeight(int(cards.size()),
                                 [&cards](int i) -> const MusicResource& { return cards[std::size_t(i)]->resource(); });
    }

    int scrollBarSpace_;
    std::optional<std::pair<ResourceCardLayout, int>> measured_{};
};

}  // namespace

QWidget* ResourceShelf::row(const QString& title, const std::vector<MusicResource>& resources,
                            ResourceCardActions& actions, ArtworkLoader* artwork, bool showsScrollBar, QWidget* parent) {
    auto* area = new ShelfRow(showsScrollBar, parent);
    area->setAccessibleName(title);
    area->setFrameShape(QFrame::NoFrame);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(showsScrollBar ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(false);
    // Tab goes to the row's current card; the row itself has nothing to show a focus on.
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false);
    auto* strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const MusicResource& resource : resources) layout->addWidget(new ResourceCard(resource, actions, artwork, strip));
    ResourceCard::keepOneTabStop(*strip);
    strip->adjustSize();
    area->setWidget(strip);
    // The scroll area fills what it is given; the row stands on the page's own background.
    strip->setAutoFillBackground(false);
    area->refit();
    return area;
}

namespace {

// Cards for the resources past those the row shows.
std::vector<ResourceCard*> append(QWidget& strip, const std::vector<MusicResource>& resources,
                                  ResourceCardActions& actions, ArtworkLoader* artwork) {
    auto* layout = static_cast<QHBoxLayout*>(strip.layout());
    std::vector<ResourceCard*> added;
    for (std::size_t i = std::size_t(layout->count()); i < resources.size(); ++i) {
        QWidget* before = layout->count() > 0 ? layout->itemAt(layout->count() - 1)->widget() : &strip;
        auto* card = new ResourceCard(resources[i], actions, artwork, &strip);
        TabOrder::placeAfter(*before, *card);
        layout->addWidget(card);
        card->show();
        added.push_back(card);
    }
    ResourceCard::keepOneTabStop(strip);
    return added;
}

}  // namespace

std::vector<ResourceCard*> ResourceShelf::fill(QWidget* row, const std::vector<MusicResource>& resources,
                                               ResourceCardActions& actions, ArtworkLoader* artwork) {
    auto* area = dynamic_cast<ShelfRow*>(row);
    QWidget* strip = area ? area->widget() : nullptr;
    if (!strip) return {};
    QLayout* layout = strip->layout();
    auto cardAt = [layout](int index) { return static_cast<ResourceCard*>(layout->itemAt(index)->widget()); };
    const int kept = std::min(int(resources.size()), layout->count());
    for (int i = 0; i < kept; ++i) cardAt(i)->setResource(resources[std::size_t(i)]);
    while (layout->count() > kept) {
        ResourceCard* card = cardAt(layout->count() - 1);
        if (card->hasFocus() && layout->count() > 1) cardAt(layout->count() - 2)->setFocus(Qt::OtherFocusReason);
        delete card;
    }
    std::vector<ResourceCard*> added = append(*strip, resources, actions, artwork);
    area->refit();
    return added;
}

QWidget* ResourceShelf::extend(QWidget* row, const std::vector<MusicResource>& resources, ResourceCardActions& actions,
                               ArtworkLoader* artwork) {
    auto* area = dynamic_cast<ShelfRow*>(row);
    QWidget* strip = area ? area->widget() : nullptr;
    if (!strip) return nullptr;
    const std::vector<ResourceCard*> added = append(*strip, resources, actions, artwork);
    QWidget* first = added.empty() ? nullptr : added.front();
    area->refit();
    if (first) {
        strip->layout()->activate();
        // The first new card stands near the leading edge with a third of the card before it still
        // showing, so the row says that more lies that way too.
        const int peek = first->width() / 3 + strip->layout()->spacing();
        area->horizontalScrollBar()->setValue(first->x() - peek);
    }
    return first;
}

QString ResourceShelf::loadedText(std::int64_t count, const QLocale& locale) {
    return counted(count, "%lld loaded result", "%lld loaded results", locale);
}

SessionContentSection* ResourceShelf::make(const QString& title, const std::vector<MusicResource>& resources,
                                           std::optional<std::int64_t> loadedCount, ResourceCardActions& actions,
                                           ArtworkLoader* artwork, QWidget* parent) {
    std::optional<QString> detail;
    if (loadedCount) {
        detail = loadedText(*loadedCount, parent ? parent->locale() : QLocale());
    }
    return new SessionContentSection(title, detail, SessionContentMetrics::ContentKind::cards, {},
                                     row(title, resources, actions, artwork, false), parent);
}

}  // namespace lorvane
