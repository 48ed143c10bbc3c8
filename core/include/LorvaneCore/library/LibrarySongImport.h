// LibrarySongImport: the web API reader of the user's library songs (with each song's catalog
// song, ISRC and credited artists), and the merge of fetched songs into songs already known.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/library/LibraryPageAddress.h"
#include "LorvaneCore/library/LibraryPagePacer.h"
#include "LorvaneCore/library/LibraryPageGateway.h"
#include "LorvaneCore/artwork/ArtworkTrust.h"
#include "LorvaneCore/foundation/URL.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

struct LibrarySongImport {
    // Bytes of one answer.
    static constexpr std::size_t maximumPageBytes = 8388608;

    // Told about the read once before the first request (with no tracks) and once after every
    // page (with the page's songs new to this read), between pages on the reading task. The
    // catalog service's library import passes its song progress report here.
    using SongProgress = std::function<void(const std::vector<Track>& newTracks)>;
    // Given each page's new songs after the report, on the same task: the songs it leaves in the
    // list are kept, so a caller that merges them as they come keeps only the rest.
    using SongKeep = std::function<void(std::vector<Track>& newTracks)>;

    // apiRoot: the web API's root address the pages must stay on (a loopback server in tests).
    LibrarySongImport(std::shared_ptr<LibraryPageGateway> gateway, LibraryPagePacer pacer,
                      URL apiRoot = LibraryPageAddress::productionRootURL(), ArtworkTrust artworkTrust = ArtworkTrust())
        : gateway(std::move(gateway)), pacer(pacer), apiRoot(std::move(apiRoot)), artworkTrust(std::move(artworkTrust)) {}

    std::shared_ptr<LibraryPageGateway> gateway;
    LibraryPagePacer pacer;
    URL apiRoot;
    ArtworkTrust artworkTrust;

    // The library songs in page order, each identifier once (at its first place), every page
    // asked for with "include" = "catalog" and "include[songs]" = "artists". A repeated page
    // address or an answer over 8 MiB ends the read with CatalogError resourceUnavailable; an
    // address off the songs path with URLError badURL; decoding errors, the pacer's and the
    // gateway's failures and cancellation pass unchanged. A failed read returns nothing.
    async::Task<std::vector<Track>> readSongs(SongProgress reportSongProgress, SongKeep keep = nullptr) const;
    async::Task<std::vector<Track>> readSongsQuietly() const;

    // A reference (a path with query, or a page's "next") resolved on the API root and accepted
    // only for the path "/v1/me/library/songs"; its query items are kept except "include" and
    // "include[...]" items, then "include" = "catalog" and "include[songs]" = "artists" are
    // added. Throws URLError badURL.
    URL songsPageURL(std::string_view reference) const;

    // known (first of each identifier, in order, completed with the ISRC and catalog identifier
    // of the fetched songs) followed by the fetched songs of new identifiers, as fetched. A known
    // song keeps trusted artwork of its own, else takes the first trusted fetched artwork of its
    // identifier. Credits come only from the first fetched library song of its identifier: its
    // credit list when present (even empty) with its check date, else its check date when it
    // has one.
    // Known is taken by value: a caller done with it moves it in, and its songs are not copied.
    // With `completingOnly` the fetched songs of new identifiers are left out: the known songs
    // alone, completed.
    enum class FetchedSongs { added, completingOnly };
    // What mergeTracks gives the known songs from fetched songs of their identifiers, a page of
    // fetched songs at a time as they arrive: `known` holds, for each fetched song, the known
    // song of its identifier that mergeTracks keeps (the first), or null. With each fetched
    // identifier in one page only, the known songs end as mergeTracks would leave them, and the
    // fetched songs given here need not reach it.
    static void completeKnown(const std::vector<Track>& fetched, const std::vector<Track*>& known,
                              const ArtworkTrust& artworkTrust = ArtworkTrust());
    static std::vector<Track> mergeTracks(std::vector<Track> known, const std::vector<Track>& fetched,
                                          const ArtworkTrust& artworkTrust = ArtworkTrust(),
                                          FetchedSongs fetchedSongs = FetchedSongs::added);
};

}  // namespace lorvane
