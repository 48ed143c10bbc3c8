// A catalog artist's catalog under its page header: one shelf per section that holds resources,
// in the detail's order, and "Load more" under each section the catalog has more of. The shelves
// are kept while the page stays: a section that read its next page gains cards in place.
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
        std::size_t count = 0;
        // The control asked for the next page while it had the keyboard focus.
        bool focusesNew = false;
    };
    const ArtistCatalogSection* section(ArtistCatalogSectionKind kind) const;
    void rebuild();
    void apply(const ArtistCatalogState::Shelf& shelf, Entry& entry);
    // The shelf's count of loaded cards, and the line under its title that says it.
    void showCount(Entry& entry, std::size_t count);
    void loadMoreClicked(ArtistCatalogSectionKind kind);

    Parts parts_;
    QVBoxLayout* column_{};
    ArtistCatalogState state_{};
    // Whose sections the shelves show.
    std::optional<ResourceID> artist_{};
    std::map<ArtistCatalogSectionKind, Entry> entries_{};
};

}  // namespace lorvane
