// What the page model uses of the library import model: its state, the artist credits, and
// the refreshes and artwork rules it asks for.
#pragma once

#include <vector>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/library/LibraryArtistCredits.h"
#include "LorvaneCore/library/LibraryImportStatus.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane {

class NavigationLibrary {
public:
    virtual ~NavigationLibrary() = default;

    virtual LibraryImportStatus importStatus() const = 0;
    virtual bool isSyncing() const = 0;
    virtual const LibraryArtistCredits& artistCredits() const = 0;
    virtual bool hasImportedLibrary() const = 0;

    // Both end quietly on failure.
    virtual async::Task<void> refreshAccountPlaylists() = 0;
    virtual async::Task<void> refreshArtistRelationships() = 0;

    virtual void learnPlaylistArtwork(const std::vector<MusicResource>& resources) = 0;
    virtual MusicResource withStoredArtwork(const MusicResource& resource) const = 0;
};

}  // namespace lorvane
