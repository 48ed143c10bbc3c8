// DataMaintenance: the maintenance a screen can start (clearing the caches, resetting all data
// on this machine) and the cache figures it shows. One runs at a time, never during an import,
// and the application state says when one runs and how it ended.
#pragma once

#include <memory>
#include <string>

#include "LorvaneAsync/Task.h"

namespace lorvane {

class AppState;
class ArtworkPipeline;
class DiscoveryCacheStore;
class DiscoveryController;
class Explore;
class Library;
class MusicCatalogService;
class MusicPlaybackController;
class NativeArtworkBroker;
class Navigation;
class Playback;
class Search;
class Taste;
class TrackAttributionStore;
class UserData;

class DataMaintenance {
public:
    // Every part outlives the maintenance: a reset clears each of them.
    struct Parts {
        AppState& state;
        UserData& userData;
        MusicCatalogService& catalog;
        TrackAttributionStore& attribution;
        ArtworkPipeline& artwork;
        NativeArtworkBroker& artworkBroker;
        DiscoveryController& discoveries;
        DiscoveryCacheStore& discoveryCache;
        Taste& taste;
        MusicPlaybackController& player;
        Playback& playback;
        Library& library;
        Navigation& navigation;
        Search& search;
        Explore& explore;
    };

    explicit DataMaintenance(Parts parts);

    void refreshPreferenceMetrics();
    async::Task<void> clearCaches();
    void clearImageCache();
    async::Task<void> clearCatalogCache();
    // Only the typed word "RESET" resets; false when it did not (busy, no store, or failed). The
    // store is emptied after it returns: the maintenance lasts until its commit has ended.
    bool resetAllData(const std::string& confirmation);
    // The status line of a finished reset: its deletions reach other computers only where the
    // data syncs through the user's sync folder.
    static std::string resetDoneText(bool syncs);

private:
    // A catalog-touching clearing's first steps; false when it stopped (busy or failed).
    bool clearCatalogCaches();

    Parts parts_;
    // Gone with the maintenance: a reset's commit may end after it.
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace lorvane
