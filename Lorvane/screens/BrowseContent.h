// The main window's content pane: whatever page navigation has open, in one scroll area ("Music
// browser"). Above every page the connect card while access is missing and the availability
// notice while playback is not possible; then Explore, a local playlist, home, or the browse page
// that serves library collections, resource pages and search results with one layout. The pane
// observes the models through one coalesced refresh; a page's blocks are built once for the page
// and its scope, and the state only shows, hides and fills them, so a load finishing or a filter
// typed keeps the header, the field with the keys and the scroll position.
#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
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
#include "Lorvane/screens/SongPageParts.h"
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
        // Also what a local playlist's page is built over.
        SongPageParts page;
        Search& search;
        Library& library;
        Explore& explore;
        ContentPaneActions& actions;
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
    // Whether the page's song list stands in the page with rows to show (it stays built while a
    // filter or a load hides it).
    bool showsSongs() const;
    ResourceDetailHeader* detailHeader() const { return detailHeader_; }
    ResourceCollectionBar* collectionBar() const { return collectionBar_; }
    // The heading of a collection page; kept while other pages show, so null only before the
    // first collection page.
    CollectionHeading* collectionHeading() const { return heading_; }
    CollectionFilterBar* filterBar() const;
    // Built with every browse page; null while the state hides them.
    PageLoadNotice* loadNotice() const { return state_.loadNotice ? loadNotice_.data() : nullptr; }
    LoadMoreControl* loadMore() const { return state_.loadMore ? loadMore_.data() : nullptr; }
    AlbumTrackRows* albumRows() const { return albumRows_; }
    HomeContent* home() const { return home_; }
    // The open local playlist's page.
    LocalPlaylistContent* playlist() const { return playlist_.get(); }
    CatalogExploreContent* explorePage() const { return explore_; }
    ArtistCatalogContent* artistCatalog() const { return artistCatalog_; }

private:
    // What a page's blocks are built for. A local playlist's own content lays out an empty and a
    // filled playlist differently, so its page also says which one it shows.
    struct PageKey {
        BrowsePageState::Page page = BrowsePageState::Page::home;
        std::string scope;
        std::optional<bool> playlistFilled{};
        bool operator==(const PageKey&) const = default;
    };
    // A block whose content is made from values (the playlists, the similar artists, the empty
    // state): made again only when the values it was made from change.
    struct FilledSlot {
        QPointer<QWidget> box{};
        std::optional<std::string> madeFrom{};
    };
    class SongsBody;

    PageKey pageKey(const BrowsePageState& state) const;
    void build();
    QWidget* buildHeader();
    QWidget* buildFooter();
    void applyState();
    void applyNotices();
    void applyBrowseBlocks();
    void placeBody();
    void fill(FilledSlot& slot, bool shown, const std::string& from, const std::function<QWidget*(QWidget*)>& make);
    QWidget* slotBox(QWidget* parent);
    QWidget* searchHeading(QWidget* parent);
    QWidget* adoptHeading(QWidget* parent);
    HomeContent* adoptHome(QWidget* parent);
    CatalogExploreContent* adoptExplore(QWidget* parent);
    void parkKeptBlocks();
    QWidget* playlistList(QWidget* parent);
    QWidget* emptyState(QWidget* parent);
    std::string emptyStateKey() const;
    CollectionFilterBar* makeFilterBar(QWidget* parent);
    void wireActions(ResourceDetailActions& actions);
    void loadMoreClicked();
    PageLoad loadMoreLoad();

    Parts parts_;
    ModelResourceCards cards_;
    PageScrollArea* scroll_{};
    BrowsePageState state_{};
    std::optional<PageKey> key_{};
    CoalescedRefresh coalesced_{this, [this] { refresh(); }};

    std::unique_ptr<BrowseTrackSource> trackSource_{};
    // Kept while the same playlist stays open, so its filter survives the rebuilds.
    std::unique_ptr<LocalPlaylistContent> playlist_{};
    std::unique_ptr<BrowseResourceSource> resourceSource_{};
    std::unique_ptr<SongsBody> songsBody_{};
    QPointer<TrackListView> songList_{};
    QPointer<ResourceGridView> grid_{};
    // Whether the grid is the page's long list rather than a block of its header.
    bool gridIsBody_ = false;
    QPointer<QWidget> noticesBox_{};
    QPointer<QWidget> connectCard_{};
    QPointer<QWidget> availability_{};
    QPointer<ResourceDetailHeader> detailHeader_{};
    QPointer<ResourceCollectionBar> collectionBar_{};
    // The plain filter bar of a resource page without a collection bar.
    QPointer<CollectionFilterBar> ownFilterBar_{};
    QPointer<PageLoadNotice> loadNotice_{};
    QPointer<LoadMoreControl> loadMore_{};
    QPointer<AlbumTrackRows> albumRows_{};
    QPointer<QWidget> gridSlot_{};
    FilledSlot playlistSlot_{};
    FilledSlot songsHeadingSlot_{};
    FilledSlot similarSlot_{};
    FilledSlot emptySlot_{};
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
