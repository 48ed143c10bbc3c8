// The artist catalog's shelves and their "Load more" controls.
#include "Lorvane/screens/ArtistCatalogContent.h"

#include <QApplication>
#include <QLabel>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

#include "Lorvane/pages/ResourceShelf.h"
#include "Lorvane/views/Localized.h"
#include "LorvaneAsync/Spawn.h"

namespace lorvane {

ArtistCatalogContent::ArtistCatalogContent(Parts parts, QWidget* parent) : QWidget(parent), parts_(parts) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(24);
    refresh();
}

const ArtistCatalogSection* ArtistCatalogContent::section(ArtistCatalogSectionKind kind) const {
    const auto& detail = parts_.page.resourceDetail();
    if (!detail || !detail->artistSections) return nullptr;
    const auto& sections = *detail->artistSections;
    auto found = std::find_if(sections.begin(), sections.end(),
                              [kind](const ArtistCatalogSection& section) { return section.kind == kind; });
    return found == sections.end() ? nullptr : &*found;
}

SessionContentSection* ArtistCatalogContent::shelf(ArtistCatalogSectionKind kind) const {
    auto found = entries_.find(kind);
    return found == entries_.end() ? nullptr : found->second.shelf;
}

LoadMoreControl* ArtistCatalogContent::loadMore(ArtistCatalogSectionKind kind) const {
    auto found = entries_.find(kind);
    return found == entries_.end() ? nullptr : found->second.more;
}

void ArtistCatalogContent::refresh() {
    const auto& detail = parts_.page.resourceDetail();
    ArtistCatalogState next = ArtistCatalogState::of(detail ? detail->artistSections : std::nullopt,
                                                     parts_.page.loadingArtistSections(),
                                                     parts_.page.artistSectionFailures());
    const auto kinds = [](const ArtistCatalogState& state) {
        std::vector<ArtistCatalogSectionKind> out;
        for (const auto& shelf : state.shelves) out.push_back(shelf.kind);
        return out;
    };
    const std::optional<ResourceID> artist = detail ? std::optional(detail->resource.id) : std::nullopt;
    const bool sameShelves = kinds(next) == kinds(state_) && !entries_.empty() && artist == artist_;
    state_ = std::move(next);
    artist_ = artist;
    if (!sameShelves) rebuild();
    for (const auto& shelf : state_.shelves) apply(shelf, entries_[shelf.kind]);
    setVisible(!state_.shelves.empty());
}

void ArtistCatalogContent::rebuild() {
    // Another artist or other sections: a shelf of a kind already shown takes the new cards in
    // place, since building cards is most of what opening an artist costs.
    std::map<ArtistCatalogSectionKind, Entry> kept = std::move(entries_);
    entries_.clear();
    for (auto& [kind, entry] : kept) column_->removeWidget(entry.box);
    for (const auto& shelf : state_.shelves) {
        const ArtistCatalogSection* read = section(shelf.kind);
        if (!read) continue;
        Entry entry;
        if (auto found = kept.find(shelf.kind); found != kept.end()) {
            entry = std::exchange(found->second, Entry{});
            ResourceShelf::fill(entry.shelf->content(), read->resources, parts_.cards, parts_.artwork);
            if (auto* row = qobject_cast<QAbstractScrollArea*>(entry.shelf->content())) {
                row->horizontalScrollBar()->setValue(0);
            }
            showCount(entry, read->resources.size());
            entry.focusesNew = false;
        } else {
            entry.box = new QWidget(this);
            auto* layout = new QVBoxLayout(entry.box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(16);
            entry.shelf = ResourceShelf::make(shelf.title, read->resources, std::int64_t(read->resources.size()),
                                              parts_.cards, parts_.artwork, entry.box);
            layout->addWidget(entry.shelf);
            entry.more =
                new LoadMoreControl(tr("Load more"), shelf.title, Qt::AlignLeading, parts_.clock, entry.box);
            connect(entry.more, &LoadMoreControl::requested, this,
                    [this, kind = shelf.kind] { loadMoreClicked(kind); });
            layout->addWidget(entry.more);
        }
        entry.count = read->resources.size();
        column_->addWidget(entry.box);
        entries_[shelf.kind] = entry;
    }
    for (auto& [kind, entry] : kept) delete entry.box;
}

void ArtistCatalogContent::apply(const ArtistCatalogState::Shelf& shelf, Entry& entry) {
    if (!entry.box) return;
    const ArtistCatalogSection* read = section(shelf.kind);
    if (read && read->resources.size() != entry.count) {
        QWidget* first = ResourceShelf::extend(entry.shelf->content(), read->resources, parts_.cards, parts_.artwork);
        showCount(entry, read->resources.size());
        // The keyboard goes on where the control that asked for them was: to the first new card,
        // whether or not the control stays.
        if (first && std::exchange(entry.focusesNew, false)) first->setFocus(Qt::TabFocusReason);
    }
    entry.more->setLoad(shelf.load);
    entry.more->setVisible(shelf.loadMore);
}

void ArtistCatalogContent::showCount(Entry& entry, std::size_t count) {
    entry.count = count;
    if (QLabel* detail = entry.shelf->header()->detailLabel()) {
        detail->setText(ResourceShelf::loadedText(std::int64_t(count), locale()));
    }
}

void ArtistCatalogContent::loadMoreClicked(ArtistCatalogSectionKind kind) {
    if (auto found = entries_.find(kind); found != entries_.end() && found->second.more) {
        const QWidget* focused = QApplication::focusWidget();
        found->second.focusesNew = focused && (focused == found->second.more || found->second.more->isAncestorOf(focused));
    }
    const PageLoad load =
        ArtistCatalogState::loadOf(kind, parts_.page.loadingArtistSections(), parts_.page.artistSectionFailures());
    if (load.needsAuthorization()) {
        parts_.actions.requestAuthorization();
        return;
    }
    // Not the view's: the read goes on after the shelf is gone, and the page drops what is stale.
    OpenPage* page = &parts_.page;
    async::spawn(parts_.executor, [page, kind]() -> async::Task<void> { co_await page->loadArtistSection(kind); });
}

}  // namespace lorvane
