// NativeLibraryArtistCredits: fills in the catalog artists credited on library songs, adopting
// usable credits a song brings and looking the others up one song at a time, paced as background
// reads of the catalog service's traffic.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LorvaneAsync/Task.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/Error.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

class MusicCatalogService;

namespace NativeLibraryArtistCredits {

// A song is looked up again once its last check is this old.
inline constexpr double recheckInterval = 604800;

// Thrown instead of a request once background reads have used up their repeats too often in a row.
class SkippedAfterRefusals final : public Error {
public:
    std::string description() const override;
    std::string domain() const override { return "lorvane.SkippedAfterRefusals"; }
    int code() const override { return 1; }
};

using Report = std::function<void(std::int64_t completed, std::int64_t total)>;
using ArtistNames = std::function<void(const std::vector<std::string>& names)>;
using ShouldStop = std::function<bool()>;

// The list in order without repeated ids, when every entry is a catalog artist with a usable
// identifier and a title; absent when the list is absent or one entry fails.
std::optional<std::vector<MusicResource>> usableCredits(const std::optional<std::vector<MusicResource>>& credits);

// Positions of the library songs that need a lookup at now.
std::vector<std::size_t> pendingIndices(const std::vector<Track>& tracks, Date now);

// A run's tracks before their lookups: the usable credits a song brings adopted as checked at
// `now`, and the positions of the songs still to look up.
struct Candidates {
    std::vector<Track> tracks;
    std::vector<std::size_t> pending;
    Date now;
};

// The whole-library part of a run, touching no service: it may run off the main loop.
Candidates candidates(std::vector<Track> tracks, Date now);

// The tracks, same order and length, with credits and check dates filled in for library songs.
// Throws authorizationRequired or the cancellation error; a failed lookup only marks its song.
async::Task<std::vector<Track>> identify(std::vector<Track> tracks, Report report, ArtistNames artistNames,
                                         ShouldStop shouldStop, MusicCatalogService& service);
// The same from candidates already prepared at their own `now`: only the pending songs are read.
async::Task<std::vector<Track>> identify(Candidates candidates, Report report, ArtistNames artistNames,
                                         ShouldStop shouldStop, MusicCatalogService& service);

}  // namespace NativeLibraryArtistCredits

}  // namespace lorvane
