// LibraryNavigationLibrary: what the page model asks of the library import model, answered by the
// Library itself.
#pragma once

#include "Lorvane/access/Library.h"
#include "Lorvane/navigation/NavigationLibrary.h"

namespace lorvane {

// Passes each of the page model's questions and requests straight to the Library it was given. It
// keeps no copy or state of its own, so an answer is the library's at the moment of the call.
class LibraryNavigationLibrary final : public NavigationLibrary {
public:
    // library outlives the adapter.
    explicit LibraryNavigationLibrary(Library& library) : library_(library) {}

    LibraryImportStatus importStatus() const override { return library_.importStatus(); }
    bool isSyncing() const override { return library_.isSyncing(); }
    // The reference is the library's own, handed on without a copy.
    const LibraryArtistCredits& artistCredits() const override { return library_.artistCredits(); }
    bool hasImportedLibrary() const override { return library_.hasImportedLibrary(); }
    // Not a coroutine: the library's function is called at once and its task is returned for the
    // caller to handle.
    async::Task<void> refreshAccountPlaylists() override { return library_.refreshAccountPlaylists(); }
    async::Task<void> refreshArtistRelationships() override { return library_.refreshArtistRelationships(); }
    void learnPlaylistArtwork(const std::vector<MusicResource>& resources) override {
        library_.learnPlaylistArtwork(resources);
    }
    MusicResource withStoredArtwork(const MusicResource& resource) const override {
        return library_.withStoredArtwork(resource);
    }

private:
    Library& library_;
};

}  // namespace lorvane
