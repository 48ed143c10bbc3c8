// The "Explore Apple Music" page: the section buttons, the search row or the opened entry's back
// button and title, the load notice, the grid of entries, the grid of resources, the curator's
// albums, the songs and the paging footer. Built once for the Explore page; every block takes its
// values from the Explore model through ExplorePageState and shows or hides, so a finished read
// changes values and never the blocks.
#pragma once

#include <QPointer>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <vector>

#include "Lorvane/explore/Explore.h"
#include "Lorvane/pages/ListResourceSource.h"
#include "Lorvane/pages/LoadMoreControl.h"
#include "Lorvane/pages/PageClock.h"
#include "Lorvane/pages/PageLoadNotice.h"
#include "Lorvane/pages/ResourceCardActions.h"
#include "Lorvane/pages/ResourceGridView.h"
#include "Lorvane/screens/ContentPage.h"
#include "Lorvane/screens/ContentPaneActions.h"
#include "Lorvane/screens/CuratorAlbumsSection.h"
#include "Lorvane/screens/ExplorePageState.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/tracks/MarqueeSelectionTarget.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/tracks/TrackRowModels.h"
#include "Lorvane/views/CoalescedRefresh.h"
#include "LorvaneAsync/Executor.h"

class QLabel;
class QLineEdit;

namespace lorvane {

class SessionButton;
class SessionContentSection;
class SessionContentSectionHeader;

class CatalogExploreContent final : public QWidget, public ContentPage {
    Q_OBJECT
public:
    struct Parts {
        Explore& explore;
        ContentPaneActions& actions;
        ResourceCardActions& cards;
        TrackRowModels& songs;
        async::Executor& executor;
        PageClock clock;
        ArtworkLoader* artwork = nullptr;
        MarqueeSelectionTarget* marquee = nullptr;
    };

    explicit CatalogExploreContent(Parts parts, QWidget* parent = nullptr);
    ~CatalogExploreContent() override;

    QWidget* pageHeader() override { return this; }
    void refresh() override;
    const ExplorePageState& state() const { return state_; }
    static ExplorePageState::Inputs inputsOf(const Explore& explore);

    // The blocks, for the window's tests.
    SessionButton* sectionButton(CatalogExploreSection section) const;
    SessionButton* backButton() const { return back_; }
    QLineEdit* searchField() const;
    SessionButton* searchButton() const { return search_; }
    ResourceGridView* entryGrid() const { return entryGrid_; }
    ResourceGridView* resourceGrid() const { return resourceGrid_; }
    SessionContentSection* resourceSection() const { return resourceSection_; }
    CuratorAlbumsSection* curatorAlbums() const { return albums_; }
    TrackListView* songList() const { return songList_; }
    LoadMoreControl* loadMore() const { return loadMore_; }
    PageLoadNotice* loadNotice() const { return notice_; }
    QWidget* noResults() const { return noResults_; }

    // The sections the page offers, in order (the model's DJ mixes are not among them).
    static const std::vector<CatalogExploreSection>& offeredSections();
    // The symbol an entry card without artwork shows on its placeholder.
    static QString entrySymbol(CatalogExploreItem::Kind kind);

private:
    class EntryCards;
    class SongSource;

    QWidget* buildPicker();
    QWidget* buildSearchRow();
    void chooseSection(CatalogExploreSection section);
    void openEntry(std::optional<CatalogExploreItem> entry);
    void search();
    void loadMoreClicked();
    void placeCuratorAlbums();
    void reload(bool more);

    struct ShownList {
        std::string first{};
        std::size_t count = 0;
        template <class Row>
        bool changedTo(const std::vector<Row>& rows);
    };
    struct Shown {
        ShownList entries, resources, songs;
    };

    Parts parts_;
    Shown shown_{};
    ExplorePageState state_{};
    std::vector<MusicResource> entryCards_{};
    std::unique_ptr<EntryCards> entryActions_;
    std::unique_ptr<SongSource> songSource_;
    ListResourceSource entrySource_;
    ListResourceSource resourceSource_;
    std::vector<std::pair<CatalogExploreSection, SessionButton*>> sectionButtons_{};
    QWidget* entryHeader_{};
    SessionButton* back_{};
    SessionContentSectionHeader* entryTitle_{};
    QWidget* searchBlock_{};
    QLineEdit* field_{};
    SessionButton* search_{};
    QLabel* searchDescription_{};
    PageLoadNotice* notice_{};
    QWidget* entries_{};
    SessionContentSectionHeader* genreStations_{};
    ResourceGridView* entryGrid_{};
    SessionContentSection* resourceSection_{};
    ResourceGridView* resourceGrid_{};
    class QVBoxLayout* albumsSlot_{};
    QPointer<CuratorAlbumsSection> albums_{};
    SessionContentSection* songsSection_{};
    TrackListView* songList_{};
    LoadMoreControl* loadMore_{};
    QWidget* noResults_{};
    std::string shownSelection_{};
    CoalescedRefresh coalesced_{this, [this] { refresh(); }};
};

}  // namespace lorvane
