// The page model of the main window: opens catalog resources, local playlists, browse lists
// and home, keeps the back and forward history, reloads and loads more. Search and Explore are
// reached only through the search that connects itself.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include <QObject>

#include "Lorvane/navigation/BrowseList.h"
#include "Lorvane/storage/CollectionsNavigation.h"
#include "Lorvane/navigation/NavigationCatalog.h"
#include "Lorvane/navigation/NavigationLibrary.h"
#include "Lorvane/navigation/NavigationPlayback.h"
#include "Lorvane/navigation/NavigationSearch.h"
#include "Lorvane/navigation/NavigationUserData.h"
#include "Lorvane/navigation/OpenPage.h"
#include "Lorvane/navigation/PagePlayback.h"
#include "Lorvane/navigation/PageSelection.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneCore/library/PlaylistArtworkIndex.h"
#include "LorvaneCore/foundation/WallClock.h"
#include "LorvaneCore/navigation/NavigationHistory.h"
#include "LorvaneCore/navigation/NavigationPage.h"
#include "LorvaneCore/navigation/SidebarSection.h"

namespace lorvane {

class Navigation final : public QObject, public CollectionsNavigation {
    Q_OBJECT

public:
    static constexpr std::int64_t historyLimit = 50;

    Navigation(NavigationCatalog& catalog, NavigationUserData& userData, NavigationLibrary& library,
               NavigationPlayback& playback, const AccessState& access, async::Executor& executor,
               async::ContinuousClock& clock, const WallClock& wallClock);
    ~Navigation() override;

    OpenPage& page() { return *page_; }
    BrowseList& list() { return *list_; }
    PageSelection& selection() { return *selection_; }
    const PagePlayback& pagePlayback() const { return *pagePlayback_; }
    PagePlayback& pagePlayback() { return *pagePlayback_; }
    BrowseDerivationCache& browseCache() { return *browseCache_; }

    const NavigationHistory<NavigationPage>& history() const { return history_; }
    SidebarSection sidebar() const { return sidebar_; }
    bool sidebarVisible() const { return sidebarVisible_; }
    void setSidebar(SidebarSection section);
    void setSidebarVisible(bool visible);

    async::Task<void> open(MusicResource resource);
    // An id no local playlist has changes nothing, not even the history.
    void openPlaylist(const UUID& id) override;
    void openBrowse(BrowseCategory category);
    void showBrowse(std::optional<BrowseCollection> collection, BrowseCategory category);
    void showResource(std::optional<MusicResource> resource, std::vector<Track> tracks,
                      std::vector<MusicResource> resources, const PageLoad& phase);
    void showSearchAnswer(const std::optional<SavedAnswer<CatalogResults>>& answer);
    void appendSearchResults(const CatalogResults& results);
    async::Task<void> loadHome();
    async::Task<void> reloadPage();
    void loadMore();
    bool canLoadMore();

    void applyRestoredData(const UserSnapshot& snapshot);
    void libraryReplaced();
    void applyPlaylistArtwork(const PlaylistArtworkIndex& index);

    NavigationPage currentPage() const;
    void remember(bool beginLoad);
    async::Task<void> goBack();
    async::Task<void> goForward();
    async::Task<void> restorePage(NavigationPage page);
    void forgetPlaylist(const UUID& id) override;
    // Shows the playlist's new songs when its page is the open one.
    void refreshPlaylist(const LocalPlaylist& playlist) override { page_->refreshPlaylist(playlist); }
    // Empties both stacks; the data reset calls it so no page of the old data can come back.
    void clearHistory();

    // The search the pages keep in step with; without one there is no search state to keep. It
    // outlives the model or is taken back first.
    void setSearch(NavigationSearch* search) { search_ = search; }
    void leaveSearch();
    PageSearch saveSearch() const;

signals:
    void historyChanged();
    void sidebarChanged();
    void sidebarVisibleChanged();
    // Home is about to be read.
    void loadingHome();

private:
    static async::Task<void> detailRead(QPointer<OpenPage> page, UUID generation, MusicResource resource);
    static async::Task<void> homeRead(QPointer<Navigation> navigation, UUID generation);
    async::Task<void> readResource(UUID generation, MusicResource resource);
    bool isSearchResultsPage() const;
    std::optional<LocalPlaylist> storedPlaylist(const UUID& id) const;
    std::int64_t localRowCount();
    void stopSearchReads();
    void restoreSearch(const PageSearch& state);
    async::Task<void> reloadExplore();
    bool canLoadMoreSearch() const;
    void retrySearch();

    NavigationHistory<NavigationPage> history_{historyLimit};
    SidebarSection sidebar_ = SidebarSection::playlists;
    bool sidebarVisible_ = true;
    NavigationCatalog& catalog_;
    NavigationUserData& userData_;
    NavigationLibrary& library_;
    NavigationPlayback& playback_;
    NavigationSearch* search_ = nullptr;
    const WallClock& wallClock_;
    std::unique_ptr<BrowseDerivationCache> browseCache_;
    std::unique_ptr<OpenPage> page_;
    std::unique_ptr<BrowseList> list_;
    std::unique_ptr<PageSelection> selection_;
    std::unique_ptr<PagePlayback> pagePlayback_;
};

}  // namespace lorvane
