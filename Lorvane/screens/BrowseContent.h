// The main window's content pane: whatever page navigation has open, in one scroll area ("Music
// browser"). Above every page the connect card while access is missing and the availability
// notice while playback is not possible; then Explore, a local playlist, home, or the browse page
// that serves library collections, resource pages and search results with one layout. The pane
// observes the models through one coalesced refresh; the page's blocks are built again only when
// the page or the set of blocks changed, and otherwise take the new values in place, so a grown
// limit adds rows under the same scroll position.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

#include "Lorvane/access/AccessState.h"
#include "Lorvane/access/Library.h"
#include "Lorvane/explore/Explore.h"
#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/navigation/Search.h"
#include "Lorvane/playback/MusicPlaybackController.h"
#include "Lorvane/pages/AlbumTrackRows.h"
#include "Lorvane/pages/CollectionFilterBar.h"
#include "Lorvane/pages/CollectionHeading.h"
#include "Lorvane/pages/LoadMoreControl.h"
#include "Lorvane/pages/PageLoadNotice.h"
#include "Lorvane/pages/PageScrollArea.h"
#include "Lorvane/pages/ResourceCollectionBar.h"
#include "Lorvane/pages/ResourceDetailActions.h"
#include "Lorvane/pages/ResourceDetailHeader.h"
#include "Lorvane/pages/ResourceCardCaptions.h"
#include "Lorvane/pages/ResourceGridView.h"
#include "Lorvane/pages/ScrollBody.h"
#include "Lorvane/screens/ArtistCatalogContent.h"
#include "Lorvane/screens/BrowsePageState.h"
#include "Lorvane/screens/CatalogExploreContent.h"
#include "Lorvane/screens/BrowseResourceSource.h"
#include "Lorvane/screens/HomeContent.h"
#include "Lorvane/screens/LocalPlaylistContent.h"
#include "Lorvane/tracks/BrowseTrackSource.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/screens/ContentPaneActions.h"
#include "Lorvane/screens/ModelResourceCards.h"
#include "Lorvane/storage/Collections.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/tracks/ArtworkLoader.h"
#include "Lorvane/tracks/MarqueeSelectionTarget.h"
#include "Lorvane/tracks/TrackRowModels.h"
#include "Lorvane/views/CoalescedRefresh.h"
#include "LorvaneAsync/Executor.h"

namespace lorvane {


class BrowseContent final : public QWidget {
    Q_OBJECT
public:
    struct Parts {
        Navigation& navigation;
        Search& search;
        Library& library;
        UserData& userData;
        Collections& collections;
        const AccessState& access;
        Explore& explore;
        MusicPlaybackController& player;
        TrackRowModels& songs;
        ContentPaneActions& actions;
        async::Executor& executor;
        async::ContinuousClock& clock;
        ArtworkLoader* artwork = nullptr;
        MarqueeSelectionTarget* marquee = nullptr;
        // Drops on a local playlist's rows; none: its page takes no drops.
        MusicDropModels* drops = nullptr;
        // The error line, for drop failures and the song picker.
        AppState* state = nullptr;
        DiscoveryParts* discovery = nullptr;
    };

    explicit BrowseContent(Parts parts, QWidget* parent = nullptr);
    ~BrowseContent() override;

    // Reads the models now; their signals reach it once per event-loop turn.
    void refresh();

    const BrowsePageState& state() const { return state_; }
    PageScrollArea& scrollArea() const { return *scroll_; }
    BrowsePageState::Inputs inputs();

    // The blocks of the page on screen, when it has them.
    TrackListView* songList() const { return songList_; }
    ResourceGridView* grid() const { return grid_; }
    ResourceDetailHeader* detailHeader() const { return detailHeader_; }
    ResourceCollectionBar* collectionBar() const { return collectionBar_; }
    // The heading of a collection page; kept while other pages show, so null only before the
    // first collection page.
    CollectionHeading* collectionHeading() const { return heading_; }
    CollectionFilterBar* filterBar() const;
    PageLoadNotice* loadNotice() const { return loadNotice_; }
    LoadMoreControl* loadMore() const { return loadMore_; }
    AlbumTrackRows* albumRows() const { return albumRows_; }
    HomeContent* home() const { return home_; }
    // The open local playlist's page.
    LocalPlaylistContent* playlist() const { return playlist_.get(); }
    CatalogExploreContent* explorePage() const { return explore_; }
    ArtistCatalogContent* artistCatalog() const { return artistCatalog_; }

private:
    std::string structureKey(const BrowsePageState& state);
    void build();
    QWidget* buildHeader();
    QWidget* buildFooter();
    void applyState();
    QWidget* notices(QWidget* parent);
    QWidget* searchHeading(QWidget* parent);
    QWidget* adoptHeading(QWidget* parent);
    HomeContent* adoptHome(QWidget* parent);
    CatalogExploreContent* adoptExplore(QWidget* parent);
    void parkKeptBlocks();
    QWidget* playlistList(QWidget* parent);
    QWidget* emptyState(QWidget* parent);
    CollectionFilterBar* makeFilterBar(QWidget* parent);
    void wireActions(ResourceDetailActions& actions);
    void loadMoreClicked();
    PageLoad loadMoreLoad();

    Parts parts_;
    ModelResourceCards cards_;
    PageScrollArea* scroll_{};
    BrowsePageState state_{};
    std::string key_{};
    CoalescedRefresh coalesced_{this, [this] { refresh(); }};

    std::unique_ptr<BrowseTrackSource> trackSource_{};
    // Kept while the same playlist stays open, so its filter survives the rebuilds.
    std::unique_ptr<LocalPlaylistContent> playlist_{};
    std::unique_ptr<BrowseResourceSource> resourceSource_{};
    std::unique_ptr<ScrollBody> trackBody_{};
    QPointer<TrackListView> songList_{};
    QPointer<ResourceGridView> grid_{};
    QPointer<ResourceDetailHeader> detailHeader_{};
    QPointer<ResourceCollectionBar> collectionBar_{};
    QPointer<CollectionFilterBar> filterBar_{};
    QPointer<PageLoadNotice> loadNotice_{};
    QPointer<LoadMoreControl> loadMore_{};
    QPointer<AlbumTrackRows> albumRows_{};
    QPointer<HomeContent> home_{};
    // Kept while other pages show, so leaving home and coming back neither deletes nor builds it.
    QPointer<HomeContent> keptHome_{};
    // The Explore page, kept the same way: its blocks follow the model across sections and reads.
    QPointer<CatalogExploreContent> explore_{};
    QPointer<CatalogExploreContent> keptExplore_{};
    QPointer<ArtistCatalogContent> artistCatalog_{};
    QPointer<QWidget> searchStatus_{};
    // Kept across pages: a switch between collections gives it the new values.
    QPointer<CollectionHeading> heading_{};
    bool headingShown_ = false;
    // Set when a page was opened for typing into: the next page built with a filter takes the keys.
    bool focusesFilter_ = false;
    // The album case at the card's width, drawn once for every grid the pane builds.
    QImage caseImage_{};
    // The card captions laid out lately, handed from each grid to the next.
    ResourceCardCaptions captions_{};
};

}  // namespace lorvane
