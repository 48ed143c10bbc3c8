// The browse page: library collections, resource pages and search results with one layout (the
// search heading or the resource's header, its bar, the load notice, the playlists, the card
// grid, the songs, the artist's catalog, similar artists, "Load more" and the empty state). The
// blocks every scope shares are built once and shown, hidden and filled from the pane's
// `BrowsePageState`; what belongs to one scope alone (a search's heading, an album's rows, the
// long lists and what the slots were made from) is built when the scope opens.
#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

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
#include "Lorvane/screens/SongPageParts.h"
#include "Lorvane/tracks/BrowseTrackSource.h"
#include "Lorvane/tracks/TrackListView.h"

class QVBoxLayout;

namespace lorvane {

class BrowsePage final : public QObject, public ContentPage {
    Q_OBJECT
public:
    struct Parts {
        SongPageParts page;
        Search& search;
        Library& library;
        ContentPaneActions& actions;
        ResourceCardActions& cards;
        // The pane's state of the open page, read again on every refresh.
        const BrowsePageState& state;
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
    CollectionHeading* collectionHeading() const { return heading_; }
    // Null while the state hides them.
    PageLoadNotice* loadNotice() const { return state().loadNotice ? loadNotice_.data() : nullptr; }
    LoadMoreControl* loadMore() const { return state().loadMore ? loadMore_.data() : nullptr; }
    AlbumTrackRows* albumRows() const { return albumRows_; }
    ArtistCatalogContent* artistCatalog() const { return state().artistCatalog ? artistCatalog_.data() : nullptr; }

private:
    // A block whose content is made from values (the playlists, the similar artists, the empty
    // state): made again only when the values it was made from change.
    struct FilledSlot {
        QPointer<QWidget> box{};
        std::optional<std::string> madeFrom{};
    };
    class SongsBody;

    const BrowsePageState& state() const { return parts_.state; }
    void clear();
    void buildBlocks();
    void buildScope();
    void placeBody();
    void applyBlocks();
    void applyValues();
    void fill(FilledSlot& slot, bool shown, const std::string& from, const std::function<QWidget*(QWidget*)>& make);
    QWidget* slotBox(QWidget* parent);
    QWidget* searchHeading(QWidget* parent);
    CollectionHeading* makeHeading();
    CollectionFilterBar* wireFilter(CollectionFilterBar* bar);
    QWidget* playlistList(QWidget* parent);
    QWidget* emptyState(QWidget* parent);
    std::string emptyStateKey() const;
    void wireActions(ResourceDetailActions& actions);
    void loadMoreClicked();
    PageLoad loadMoreLoad();

    Parts parts_;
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
    FilledSlot playlistSlot_{};
    FilledSlot songsHeadingSlot_{};
    FilledSlot similarSlot_{};
    FilledSlot emptySlot_{};
    QPointer<ArtistCatalogContent> artistCatalog_{};
    QPointer<QWidget> searchBox_{};
    QPointer<QWidget> searchStatus_{};
    // The album case at the card's width, drawn once for every grid the page builds.
    QImage caseImage_{};
    // The card captions laid out lately, handed from each grid to the next.
    ResourceCardCaptions captions_{};
};

}  // namespace lorvane
