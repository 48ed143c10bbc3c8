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

// Shows the open page's artist sections as a column of shelves, keeping one set of widgets per
// section kind and reusing it across artists. refresh() derives the state from the page, builds or
// refills an entry for each shelf, passes on its load, and then settles order and visibility. A
// click on "Load more" starts a read on the page. Nothing here watches the page, so the result
// appears when the owner calls refresh() again. The parts are held by reference and must outlive
// the widget.
ArtistCatalogContent::ArtistCatalogContent(Parts parts, QWidget* parent) : QWidget(parent), parts_(parts) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(24);
    refresh();
}

// Returns a pointer into the page's own detail, so use it at once and don't keep it past a change
// of detail. It is null when there is no detail, its sections are not there, or none has this
// kind.
const ArtistCatalogSection* ArtistCatalogContent::section(ArtistCatalogSectionKind kind) const {
    const auto& detail = parts_.page.resourceDetail();
    if (!detail || !detail->artistSections) return nullptr;
    const auto& sections = *detail->artistSections;
    auto found = std::find_if(sections.begin(), sections.end(),
                              [kind](const ArtistCatalogSection& section) { return section.kind == kind; });
    return found == sections.end() ? nullptr : &*found;
}

// isHidden() reads the box's own flag, not whether it is on screen, so a shelf is found even while
// a parent is hidden.
SessionContentSection* ArtistCatalogContent::shelf(ArtistCatalogSectionKind kind) const {
    auto found = entries_.find(kind);
    return found == entries_.end() || found->second.box->isHidden() ? nullptr : found->second.shelf;
}

LoadMoreControl* ArtistCatalogContent::loadMore(ArtistCatalogSectionKind kind) const {
    auto found = entries_.find(kind);
    return found == entries_.end() || found->second.box->isHidden() ? nullptr : found->second.more;
}

namespace {

std::vector<ResourceID> idsOf(const std::vector<MusicResource>& resources) {
    std::vector<ResourceID> ids;
    ids.reserve(resources.size());
    for (const MusicResource& resource : resources) ids.push_back(resource.id);
    return ids;
}

}  // namespace

void ArtistCatalogContent::refresh() {
    const auto& detail = parts_.page.resourceDetail();
    state_ = ArtistCatalogState::of(detail ? detail->artistSections : std::nullopt, parts_.page.loadingArtistSections(),
                                    parts_.page.artistSectionFailures());
    // Set before the loop because fill() compares it with the artist each entry was last filled
    // for; that is why the entry's own artist is updated only after fill().
    artist_ = detail ? std::optional(detail->resource.id) : std::nullopt;
    std::vector<QWidget*> order;
    for (const auto& shelf : state_.shelves) {
        const ArtistCatalogSection* read = section(shelf.kind);
        if (!read) continue;
        auto found = entries_.find(shelf.kind);
        if (found == entries_.end()) {
            found = entries_.emplace(shelf.kind, built(shelf, *read)).first;
        } else {
            // Box visibility is changed only after this loop, so the flag passed here still tells
            // whether the shelf was showing before this refresh.
            fill(found->second, *read, !found->second.box->isHidden());
        }
        found->second.artist = artist_;
        apply(shelf, found->second);
        order.push_back(found->second.box);
    }
    // The shown shelves stand in the detail's order; the others wait, hidden, out of the column.
    if (order != order_) {
        // Taking a box out of the layout neither hides nor deletes it; it stays a child of this
        // widget. Emptying the column first lets a new shelf land between kept ones: albums,
        // playlists becomes albums, singles, playlists.
        for (QWidget* box : order_) column_->removeWidget(box);
        for (QWidget* box : order) column_->addWidget(box);
        order_ = order;
    }
    // Goes over every entry, not just the order, so that shelves whose section has gone are hidden
    // too.
    for (auto& [kind, entry] : entries_) {
        entry.box->setVisible(std::find(order.begin(), order.end(), entry.box) != order.end());
    }
    setVisible(!order.empty());
}

ArtistCatalogContent::Entry ArtistCatalogContent::built(const ArtistCatalogState::Shelf& shelf,
                                                        const ArtistCatalogSection& read) {
    Entry entry;
    entry.box = new QWidget(this);
    auto* layout = new QVBoxLayout(entry.box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    entry.shelf = ResourceShelf::make(shelf.title, read.resources, std::int64_t(read.resources.size()), parts_.cards,
                                      parts_.artwork, entry.box);
    layout->addWidget(entry.shelf);
    entry.more = new LoadMoreControl(tr("Load more"), shelf.title, Qt::AlignLeading, parts_.clock, entry.box);
    // The kind is captured by value because the shelf belongs to state_, which the next refresh
    // replaces.
    connect(entry.more, &LoadMoreControl::requested, this, [this, kind = shelf.kind] { loadMoreClicked(kind); });
    layout->addWidget(entry.more);
    // Recorded so that the next fill() with the same ids leaves the new cards alone.
    entry.shown = idsOf(read.resources);
    return entry;
}

void ArtistCatalogContent::fill(Entry& entry, const ArtistCatalogSection& read, bool visible) {
    std::vector<ResourceID> ids = idsOf(read.resources);
    // Equal ids leave focusesNew as it is, so the wish to move the focus survives a refresh that
    // only reports the load under way.
    if (ids == entry.shown) return;
    // Growth means the old ids are an exact prefix: a, b to a, b, c extends, while b, a, c
    // refills. The size test must come before std::equal, which reads as many new ids as there are
    // old ones.
    const bool grew = visible && entry.artist == artist_ && ids.size() > entry.shown.size() &&
                      std::equal(entry.shown.begin(), entry.shown.end(), ids.begin());
    if (grew) {
        QWidget* first = ResourceShelf::extend(entry.shelf->content(), read.resources, parts_.cards, parts_.artwork);
        // The keyboard goes on where the control that asked for them was: to the first new card,
        // whether or not the control stays.
        if (first && std::exchange(entry.focusesNew, false)) first->setFocus(Qt::TabFocusReason);
    } else {
        ResourceShelf::fill(entry.shelf->content(), read.resources, parts_.cards, parts_.artwork);
        // Only another artist's cards send the row back to its start; a changed section of the
        // same artist keeps its scroll position.
        if (entry.artist != artist_) {
            if (auto* row = qobject_cast<QAbstractScrollArea*>(entry.shelf->content())) {
                row->horizontalScrollBar()->setValue(0);
            }
        }
        // Dropped here, or a later growth would pull the keyboard focus for a request that is
        // over.
        entry.focusesNew = false;
    }
    entry.shown = std::move(ids);
    showCount(entry);
}

// Runs on each refresh even when the cards did not change, which is how loading and failure reach
// the control.
void ArtistCatalogContent::apply(const ArtistCatalogState::Shelf& shelf, Entry& entry) {
    entry.more->setLoad(shelf.load);
    entry.more->setVisible(shelf.loadMore);
}

void ArtistCatalogContent::showCount(Entry& entry) {
    if (QLabel* detail = entry.shelf->header()->detailLabel()) {
        detail->setText(ResourceShelf::loadedText(std::int64_t(entry.shown.size()), locale()));
    }
}

void ArtistCatalogContent::loadMoreClicked(ArtistCatalogSectionKind kind) {
    if (auto found = entries_.find(kind); found != entries_.end() && found->second.more) {
        const QWidget* focused = QApplication::focusWidget();
        // A click made without the focus on the control stores false, which also clears an earlier
        // request.
        found->second.focusesNew = focused && (focused == found->second.more || found->second.more->isAncestorOf(focused));
    }
    // Worked out from the page at the moment of the click, since state_ is only as recent as the
    // last refresh.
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
