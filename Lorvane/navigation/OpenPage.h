// The state of the page the main window shows: the open resource with its detail, or the open
// local playlist, or a browse list, with the page's rows, its load state and the navigation
// generation every read for the page is tagged with. Its reads live here too.
#pragma once

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include <QObject>
#include <QPointer>

#include "Lorvane/access/AccessState.h"
#include "Lorvane/navigation/CatalogPageValues.h"
#include "Lorvane/navigation/NavigationCatalog.h"
#include "Lorvane/navigation/NavigationLibrary.h"
#include "Lorvane/navigation/NavigationUserData.h"
#include "Lorvane/navigation/SlowReadWatch.h"
#include "Lorvane/playback/PlaybackPage.h"
#include "LorvaneAsync/ContinuousClock.h"
#include "LorvaneAsync/Executor.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneAsync/TaskHandle.h"
#include "LorvaneCore/library/LibrarySongIndex.h"
#include "LorvaneCore/library/PlaylistArtworkIndex.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/navigation/BrowseDerivationCache.h"
#include "LorvaneCore/navigation/NavigationPage.h"
#include "LorvaneCore/navigation/PageLoad.h"

namespace lorvane {

class OpenPage final : public QObject, public PlaybackPage {
    Q_OBJECT

public:
    using Operation = std::function<async::Task<void>()>;

    OpenPage(BrowseDerivationCache& browseCache, NavigationCatalog& catalog, NavigationUserData& userData,
             NavigationLibrary& library, const AccessState& access, async::Executor& executor,
             async::ContinuousClock& clock);
    ~OpenPage() override;

    const std::optional<MusicResource>& currentResource() const { return currentResource_; }
    const std::optional<UUID>& currentPlaylistID() const { return currentPlaylistID_; }
    const std::optional<BrowseCollection>& browseCollection() const { return browseCollection_; }
    BrowseCategory selectedCategory() const { return selectedCategory_; }
    const std::optional<CatalogDetail>& resourceDetail() const { return resourceDetail_; }
    const std::vector<Track>& tracks() const override { return tracks_; }
    const std::vector<MusicResource>& resources() const { return resources_; }
    const std::vector<MusicResource>& recentResources() const { return recentResources_; }
    const PageLoad& load() const { return load_; }
    const std::unordered_set<ArtistCatalogSectionKind>& loadingArtistSections() const { return loadingArtistSections_; }
    const std::unordered_map<ArtistCatalogSectionKind, PageLoad::Reason>& artistSectionFailures() const {
        return artistSectionFailures_;
    }
    const UUID& navigationGeneration() const { return navigationGeneration_; }
    SlowReadWatch& slowWatch() { return slowWatch_; }
    std::size_t readCount() const { return reads_.size(); }

    // Equal values are stored silently.
    void setCurrentResource(std::optional<MusicResource> resource);
    void setCurrentPlaylistID(std::optional<UUID> id);
    void setBrowseCollection(std::optional<BrowseCollection> collection);
    void setSelectedCategory(BrowseCategory category);
    // Always notifies.
    void setResourceDetail(std::optional<CatalogDetail> detail);
    // Every store advances the list's revision, equal or not, so derived lists are rebuilt.
    void setTracks(std::vector<Track> tracks);
    void setResources(std::vector<MusicResource> resources);
    void setRecentResources(std::vector<MusicResource> resources);
    // Stores a load state as it is, without the slowness watch of setLoadPhase: the sample
    // scenes of snapshot mode show each state directly.
    void setLoad(const PageLoad& load);
    void setArtistSectionFailuresValue(std::unordered_map<ArtistCatalogSectionKind, PageLoad::Reason> failures);

    std::string scope() const;
    bool isHome() const;
    bool showsRecent() const;
    bool hasContent() const;

    // Cancels the page's reads and warming, and starts a new generation.
    UUID beginNavigation();
    // `loading`, `ready`, `refreshing` or `loadingMore`; loading is watched for slowness.
    void setLoadPhase(const PageLoad& phase);
    void markRefreshing();
    void finishLoad(const UUID& generation);
    void failLoad(std::exception_ptr error, const UUID& generation);
    static void markSlow(const QPointer<OpenPage>& page, const UUID& generation);
    void setBrowse(std::optional<BrowseCollection> collection, BrowseCategory category);
    void restore(const NavigationPage& page);
    void clear();
    void refreshPlaylist(const LocalPlaylist& playlist);
    void applyPlaylistArtwork(const PlaylistArtworkIndex& index);

    // Runs the operation as a read registered on the page and waits for it; cancelling the
    // waiting task cancels the read.
    async::Task<void> runRead(Operation operation);
    // Shows a saved detail when it belongs to the open resource.
    bool applyDetail(CatalogDetail detail);
    async::Task<void> loadResource(MusicResource resource, UUID generation);
    void applyArtistDetail(CatalogDetail detail, const MusicResource& artist, const std::vector<Track>& songs);
    async::Task<void> loadArtistSection(ArtistCatalogSectionKind kind);
    void applyArtistSectionPage(const CatalogResults& results, const ResourceID& resourceID,
                                ArtistCatalogSectionKind kind, std::int64_t offset, const UUID& generation);
    void finishArtistSection(const UUID& generation, ArtistCatalogSectionKind kind);
    void warm(std::vector<Track> tracks);

    const AccessState& access() const { return access_; }

    // Hooks the application model installs; each answers its default until then.
    std::function<PageLoad::Reason(std::exception_ptr)> failureReason = [](std::exception_ptr) {
        return PageLoad::Reason(PageLoad::Reason::unknown);
    };
    std::function<std::optional<std::string>()> searchTerm = [] { return std::nullopt; };
    std::function<bool()> isExploring = [] { return false; };
    std::function<std::string()> exploreScope = [] { return std::string(); };

signals:
    void currentResourceChanged();
    void currentPlaylistIDChanged();
    void browseCollectionChanged();
    void selectedCategoryChanged();
    void resourceDetailChanged();
    void tracksChanged();
    void resourcesChanged();
    void recentResourcesChanged();
    void loadChanged();
    void loadingArtistSectionsChanged();
    void artistSectionFailuresChanged();

private:
    // The detail's songs completed from the library's, and its resource given stored artwork.
    CatalogDetail enriched(CatalogDetail detail) const;
    // The index of the user's library, built again only when the library is another list.
    const LibrarySongIndex& libraryIndex() const;
    static async::Task<void> readArtistSection(QPointer<OpenPage> page, MusicResource resource,
                                               ArtistCatalogSectionKind kind, std::int64_t offset, UUID generation);

    std::optional<MusicResource> currentResource_;
    std::optional<UUID> currentPlaylistID_;
    std::optional<BrowseCollection> browseCollection_;
    BrowseCategory selectedCategory_ = BrowseCategory::all;
    std::optional<CatalogDetail> resourceDetail_;
    std::vector<Track> tracks_;
    std::vector<MusicResource> resources_;
    std::vector<MusicResource> recentResources_;
    PageLoad load_ = PageLoad::ready();
    std::unordered_set<ArtistCatalogSectionKind> loadingArtistSections_;
    std::unordered_map<ArtistCatalogSectionKind, PageLoad::Reason> artistSectionFailures_;
    UUID navigationGeneration_ = UUID::random();
    SlowReadWatch slowWatch_;
    std::map<UUID, async::TaskHandle<void>> reads_;
    async::TaskHandle<void> warming_;
    mutable LibrarySongIndex libraryIndex_;
    BrowseDerivationCache& browseCache_;
    NavigationCatalog& catalog_;
    NavigationUserData& userData_;
    NavigationLibrary& library_;
    const AccessState& access_;
    async::Executor& executor_;
};

}  // namespace lorvane
