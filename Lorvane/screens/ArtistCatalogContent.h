// A catalog artist's catalog under its page header: one shelf per section that holds resources,
// in the detail's order, and "Load more" under each section the catalog has more of. A shelf, once
// built, is kept for as long as the page is, hidden while its section is absent (another artist's
// page, or one still reading): a section that read its next page gains cards in place, and another
// artist's takes the same cards, since building cards is most of what opening an artist costs.
#pragma once

#include <QWidget>

#include <map>

#include "Lorvane/navigation/OpenPage.h"
#include "Lorvane/pages/LoadMoreControl.h"
#include "Lorvane/pages/PageClock.h"
#include "Lorvane/pages/ResourceCardActions.h"
#include "Lorvane/screens/ArtistCatalogState.h"
#include "Lorvane/screens/ContentPaneActions.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/views/SessionContentSection.h"
#include "LorvaneAsync/Executor.h"

class QVBoxLayout;

namespace lorvane {

class ArtistCatalogContent final : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        OpenPage& page;
        ContentPaneActions& actions;
        ResourceCardActions& cards;
        async::Executor& executor;
        PageClock clock;
        ArtworkLoader* artwork = nullptr;
    };

    explicit ArtistCatalogContent(Parts parts, QWidget* parent = nullptr);

    // Reads the open page again.
    void refresh();
    const ArtistCatalogState& state() const { return state_; }
    SessionContentSection* shelf(ArtistCatalogSectionKind kind) const;
    LoadMoreControl* loadMore(ArtistCatalogSectionKind kind) const;

private:
    struct Entry {
        QWidget* box = nullptr;
        SessionContentSection* shelf = nullptr;
        LoadMoreControl* more = nullptr;
        // What the cards show, in order, and whose section they are.
        std::vector<ResourceID> shown{};
        std::optional<ResourceID> artist{};
        // The control asked for the next page while it had the keyboard focus.
        bool focusesNew = false;
    };
    const ArtistCatalogSection* section(ArtistCatalogSectionKind kind) const;
    Entry built(const ArtistCatalogState::Shelf& shelf, const ArtistCatalogSection& read);
    // The cards of the section, in place: a section that grew gains cards after the kept ones,
    // any other change gives the kept cards the section's resources.
    void fill(Entry& entry, const ArtistCatalogSection& read, bool visible);
    void apply(const ArtistCatalogState::Shelf& shelf, Entry& entry);
    // The line under the shelf's title that says how many cards are loaded.
    void showCount(Entry& entry);
    void loadMoreClicked(ArtistCatalogSectionKind kind);

    Parts parts_;
    QVBoxLayout* column_{};
    ArtistCatalogState state_{};
    // Whose sections the shelves show.
    std::optional<ResourceID> artist_{};
    // Every shelf built, shown or not; the column holds the shown ones in the detail's order.
    std::map<ArtistCatalogSectionKind, Entry> entries_{};
    std::vector<QWidget*> order_{};
};

}  // namespace lorvane
