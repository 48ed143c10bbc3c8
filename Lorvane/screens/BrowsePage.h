// The browse page: library collections, resource pages and search results with one layout (the
// search heading or the resource's header, its bar, the load notice, the playlists, the card
// grid, the songs, the artist's catalog, similar artists, "Load more" and the empty state). The
// page computes its `BrowsePageState` from the models on every refresh. The blocks every scope
// shares are built once and shown, hidden and filled in place, so a row kept by a change keeps
// the keys; what belongs to one scope alone (a search's heading, an album's rows, the long lists)
// is built when the scope opens.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Lorvane/access/Library.h"
#include "Lorvane/navigation/Search.h"
#include "Lorvane/pages/AlbumTrackRows.h"
#include "Lorvane/pages/CollectionFilterBar.h"
#include "Lorvane/pages/CollectionHeading.h"
#include "Lorvane/pages/LoadMoreControl.h"
#include "Lorvane/pages/PageLoadNotice.h"
#include "Lorvane/pages/ResourceCardActions.h"
#include "Lorvane/pages/ResourceCardCaptions.h"
#include "Lorvane/pages/ResourceCollectionBar.h"
#include "Lorvane/pages/ResourceDetailActions.h"
#include "Lorvane/pages/ResourceDetailHeader.h"
#include "Lorvane/pages/ResourceGridView.h"
#include "Lorvane/screens/ArtistCatalogContent.h"
#include "Lorvane/screens/BrowsePageState.h"
#include "Lorvane/screens/BrowseResourceSource.h"
#include "Lorvane/screens/ContentPage.h"
#include "Lorvane/screens/ContentPaneActions.h"
#include "Lorvane/screens/ImportCardView.h"
#include "Lorvane/screens/PaneCards.h"
#include "Lorvane/screens/SongPageParts.h"
#include "Lorvane/tracks/BrowseTrackSource.h"
#include "Lorvane/tracks/TrackListView.h"
#include "Lorvane/views/SessionContentSection.h"
#include "LorvaneCore/foundation/UUID.h"

class QVBoxLayout;

namespace lorvane {

class ContentUnavailable;
class SessionButton;

class BrowsePage final : public QObject, public ContentPage {
    Q_OBJECT
public:
    struct Parts {
        SongPageParts page;
        Search& search;
        Library& library;
        ContentPaneActions& actions;
        ResourceCardActions& cards;
        // The import card's models; none: the page draws no import card.
        const PaneCards* paneCards = nullptr;
    };

    explicit BrowsePage(Parts parts, QObject* parent = nullptr);
    ~BrowsePage() override;

    QWidget* pageHeader() override { return header_; }
    ScrollBody* body() override;
    QWidget* pageFooter() override { return footer_; }
    // Builds what the open scope alone shows; the shared blocks stay and take its values.
    void open() override;
    void close() override { clear(); }
    void refresh() override;
    CollectionFilterBar* filterBar() const override;
    QWidget* keysOnOpen() const override;
    const BrowsePageState& state() const { return state_; }
    BrowsePageState::Inputs inputs();

    TrackListView* songList() const { return songList_; }
    ResourceGridView* grid() const { return grid_; }
    // Whether the song list stands in the page with rows to show (it stays built while a filter
    // or a load hides it).
    bool showsSongs() const;
    // Null while the state hides them.
    ResourceDetailHeader* detailHeader() const { return state().detailHeader ? detailHeader_.data() : nullptr; }
    ResourceCollectionBar* collectionBar() const {
        return state().bar == BrowsePageState::Bar::collectionBar ? collectionBar_.data() : nullptr;
    }
    // Kept while other scopes show, so null only before the first collection page.
    CollectionHeading* collectionHeading() const { return heading_; }
    // Null while the state hides them.
    PageLoadNotice* loadNotice() const { return state().loadNotice ? loadNotice_.data() : nullptr; }
    LoadMoreControl* loadMore() const { return state().loadMore ? loadMore_.data() : nullptr; }
    AlbumTrackRows* albumRows() const { return albumRows_; }
    ArtistCatalogContent* artistCatalog() const { return state().artistCatalog ? artistCatalog_.data() : nullptr; }
    // The rows of the local playlists, in their order.
    const QList<SessionButton*>& playlistRows() const { return playlistRows_; }
    // Null while the state hides them.
    SessionContentSection* similarArtists() const { return similar_ && !similar_->isHidden() ? similar_ : nullptr; }
    ImportCardView* importCard() const {
        return state().empty == BrowsePageState::Empty::importCard ? importCard_.data() : nullptr;
    }

private:
    class SongsBody;

    void clear();
    void buildBlocks();
    void buildScope();
    void placeBody();
    void applyBlocks();
    void applyValues();
    QWidget* slotBox(QWidget* parent);
    QWidget* searchHeading(QWidget* parent);
    CollectionHeading* makeHeading();
    CollectionFilterBar* wireFilter(CollectionFilterBar* bar);
    SessionButton* playlistRow();
    void fillPlaylists();
    void fillSimilarArtists();
    void fillEmptyState();
    void wireActions(ResourceDetailActions& actions);
    void loadMoreClicked();
    PageLoad loadMoreLoad();
    // The first songs read while the store is read, where the open list is the library's own
    // order, else null.
    const std::vector<Track>* readingPreview();

    Parts parts_;
    BrowsePageState state_{};
    // Built once: the heading stands first in the header, the shared blocks follow it.
    QPointer<QWidget> header_{};
    QVBoxLayout* headerColumn_{};
    QPointer<QWidget> footer_{};
    QVBoxLayout* footerColumn_{};
    QPointer<CollectionHeading> heading_{};

    std::unique_ptr<BrowseTrackSource> trackSource_{};
    std::unique_ptr<BrowseResourceSource> resourceSource_{};
    std::unique_ptr<SongsBody> songsBody_{};
    QPointer<TrackListView> songList_{};
    QPointer<ResourceGridView> grid_{};
    // Whether the grid is the page's long list rather than a block of its header.
    bool gridIsBody_ = false;
    QPointer<ResourceDetailHeader> detailHeader_{};
    QPointer<ResourceCollectionBar> collectionBar_{};
    // The plain filter bar of a resource page without a collection bar.
    QPointer<CollectionFilterBar> ownFilterBar_{};
    QPointer<PageLoadNotice> loadNotice_{};
    QPointer<LoadMoreControl> loadMore_{};
    QPointer<AlbumTrackRows> albumRows_{};
    QPointer<QWidget> gridSlot_{};
    QPointer<QWidget> playlistSlot_{};
    QList<SessionButton*> playlistRows_{};
    // The playlist each row opens, in row order.
    std::vector<UUID> playlistIDs_{};
    QPointer<SessionContentSectionHeader> songsHeading_{};
    QPointer<SessionContentSection> similar_{};
    QPointer<QWidget> similarRow_{};
    QPointer<QWidget> emptySlot_{};
    // Made when a prompt first asks for it; it follows the import from one face to the next.
    QPointer<ImportCardView> importCard_{};
    QPointer<ContentUnavailable> noResults_{};
    QPointer<ContentUnavailable> findNextSong_{};
    QPointer<ArtistCatalogContent> artistCatalog_{};
    QPointer<QWidget> searchBox_{};
    QPointer<QWidget> searchStatus_{};
    // The album case at the card's width, drawn once for every grid the page builds.
    QImage caseImage_{};
    // The card captions laid out lately, handed from each grid to the next.
    ResourceCardCaptions captions_{};
};

}  // namespace lorvane
