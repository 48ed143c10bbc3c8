// LibraryPlaylistImport: the paced web API reader of the library playlists and of one playlist's
// tracks, with the address rules of the library playlist endpoints.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/library/LibraryPageAddress.h"
#include "LorvaneCore/library/LibraryPagePacer.h"
#include "LorvaneCore/library/LibraryPageGateway.h"
#include "LorvaneCore/library/LibraryPlaylistPage.h"
#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/foundation/URL.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

// Both reads check every page address before requesting it, never request one twice, bound
// what they collect, test for cancellation between pages and return nothing when they fail.
// Their own refusals are CatalogError resourceUnavailable; an address outside the endpoint is
// URLError badURL; decoding errors and the pacer's and gateway's failures pass unchanged.
struct LibraryPlaylistImport {
    static constexpr std::size_t maximumPlaylistPages = 100;
    static constexpr std::size_t maximumPlaylists = 10000;
    static constexpr std::size_t maximumTrackPages = 1000;
    static constexpr std::size_t maximumTracks = 100000;
    // Bytes of page data over one whole read.
    static constexpr std::size_t maximumReadBytes = 8388608;

    // apiRoot: the web API's root address the pages must stay on (a loopback server in tests).
    LibraryPlaylistImport(std::shared_ptr<LibraryPageGateway> gateway, LibraryPagePacer pacer,
                          URL apiRoot = LibraryPageAddress::productionRootURL(), ArtworkTrust artworkTrust = ArtworkTrust())
        : gateway(std::move(gateway)), pacer(pacer), apiRoot(std::move(apiRoot)), artworkTrust(std::move(artworkTrust)) {}

    std::shared_ptr<LibraryPageGateway> gateway;
    LibraryPagePacer pacer;
    URL apiRoot;
    ArtworkTrust artworkTrust;

    // The library playlists in page order, each identifier once (at its first place), from
    // "/v1/me/library/playlists?limit=100&include=catalog" on; at most 100 pages, 8 MiB and
    // 10,000 playlists.
    async::Task<std::vector<MusicResource>> readPlaylists() const;

    // The tracks of a library playlist in playlist order (repeats kept, entries that are not
    // songs left out), from "/v1/me/library/playlists/<id>/tracks?limit=100&include=catalog" on;
    // at most 1000 pages, 8 MiB and 100,000 tracks.
    async::Task<std::vector<Track>> readTracks(ResourceID playlistID) const;

    // A page's "next" link as the address of the following tracks page of that playlist, with
    // its own query items and "include" = "catalog" in place of any "include" item.
    URL nextTracksURL(std::string_view next, const ResourceID& playlistID) const;

    // A page entry as a library playlist resource with its first trusted cover at 320 by 320
    // (its own, else its catalog playlist's). Throws CatalogError resourceUnavailable unless the
    // type is "library-playlists" and the identifier has 1 to 256 characters.
    MusicResource resource(const LibraryPlaylistPage::Entry& entry) const;
};

// A reference (a path with query, or a page's "next") resolved on apiRoot and accepted only for
// the path "/v1/me/library/playlists", or that path followed by "/" and playlistID when one is
// given; its query items are kept except "include", and "include" = "catalog" is added.
// Throws URLError badURL.
URL libraryPlaylistsURL(const URL& apiRoot, std::string_view reference,
                        const std::optional<std::string>& playlistID = std::nullopt);

// The address of a library playlist: kind playlist, origin library, an identifier of 1 to 256
// characters made of letters, marks, digits, ".", "-" and "_". Throws URLError badURL.
URL libraryPlaylistURL(const URL& apiRoot, const ResourceID& playlistID);

}  // namespace lorvane
