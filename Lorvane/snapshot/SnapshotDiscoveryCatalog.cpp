// The sample discovery answers.
#include "Lorvane/snapshot/SnapshotDiscoveryCatalog.h"

#include <algorithm>

#include "Lorvane/snapshot/SnapshotSampleData.h"

namespace lorvane {

namespace {

// Answers the discovery gateway from constants: a fixed context, a single page of favourites and,
// for each artist, a bundle of albums, possibly a playlist and related artists. artistBundle
// sleeps on the clock first when the scene wants the answer held back, then leaves the content to
// the static bundle method. Dates are derived from the sample reference date rather than the
// current time.
MusicResource artist(std::string id, std::string title) {
    return MusicResource{.id = ResourceID{std::move(id), ResourceKind::artist, ResourceOrigin::catalog},
                         .title = std::move(title)};
}

// Ids not listed here, 2001 and 2002 as well as unknown ones such as 3001, get two titles.
std::vector<std::string> albumTitles(const std::string& artistID) {
    if (artistID == "1001") return {"First Light"};
    if (artistID == "1002") return {"Open Horizon"};
    if (artistID == "1003") return {"Blue Hours"};
    return {"Afterglow", "Distant Places"};
}

}  // namespace

SnapshotDiscoveryCatalog::SnapshotDiscoveryCatalog(std::string scene, async::ContinuousClock& clock)
    : scene_(std::move(scene)), clock_(clock) {}

const std::vector<MusicResource>& SnapshotDiscoveryCatalog::sampleArtists() {
    // Built on the first call and kept for the rest of the run, so the references sampleArtist
    // returns into it stay valid.
    static const std::vector<MusicResource> artists{artist("1001", "Studio North"), artist("1002", "Soft Signal"),
                                                    artist("1003", "Night Shapes"), artist("2001", "Evening Lines"),
                                                    artist("2002", "Tides")};
    return artists;
}

const MusicResource& SnapshotDiscoveryCatalog::sampleArtist(const std::string& id) {
    const auto& artists = sampleArtists();
    const auto found = std::find_if(artists.begin(), artists.end(),
                                    [&](const MusicResource& resource) { return resource.id.rawValue == id; });
    // An unknown id falls back to the first artist: the bundle for 3001 names Studio North, while
    // its album ids still carry 3001.
    return found != artists.end() ? *found : artists.front();
}

async::Task<DiscoveryContext> SnapshotDiscoveryCatalog::context() {
    co_return DiscoveryContext{.account = "synthetic", .storefront = "br", .language = "en"};
}

async::Task<DiscoveryFavoritePage> SnapshotDiscoveryCatalog::favoritePage(std::optional<URL>) {
    // The URL is ignored and no next page is given, so paging ends here.
    co_return DiscoveryFavoritePage{.artists = {sampleArtist("1003")}, .next = std::nullopt};
}

async::Task<DiscoveryArtistBundle> SnapshotDiscoveryCatalog::artistBundle(std::string artistID) {
    // While loading, every artist waits; while updating, only 3001 does, so the first pass over
    // 1001 and 1002 can finish.
    const bool held = scene_ == "discoveries-loading" ||
                      (artistID == "3001" && scene_ == "discoveries-updating");
    if (held) co_await clock_.sleep(heldBack);
    co_return bundle(artistID, scene_);
}

DiscoveryArtistBundle SnapshotDiscoveryCatalog::bundle(const std::string& artistID, const std::string& scene) {
    const Date reference = SnapshotSampleData::referenceDate;
    DiscoveryArtistBundle bundle{.artist = sampleArtist(artistID), .items = {}, .related = {}, .fetchedAt = reference};
    std::vector<std::string> titles = albumTitles(artistID);
    // Drops the second of the two titles for 2001, leaving one album and the playlist added below.
    if (artistID == "2001" && scene == "discoveries-single") titles.resize(1);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        // Only the first album is dated, one day (86400 seconds) before the reference, and those
        // of 1003 not at all. For 2001, "Afterglow" has a date and "Distant Places" has none.
        const std::optional<Date> date =
            i == 0 && artistID != "1003" ? std::optional(reference.addingTimeInterval(-86400)) : std::nullopt;
        bundle.items.push_back(DiscoveryCatalogItem{
            .resource = MusicResource{.id = ResourceID{"album-" + artistID + "-" + std::to_string(i), ResourceKind::album,
                                                       ResourceOrigin::catalog},
                                      .title = titles[i],
                                      .subtitle = bundle.artist.title,
                                      .releaseDate = date},
            .contentDate = date,
            .playable = true,
            .knownTracks = {}});
    }
    const bool hasPlaylist = artistID == "1001" || artistID == "2001" ||
                             (artistID == "1002" && scene == "discoveries-related-playlist");
    // The playlist comes after the albums and carries the reference date itself, a day later than
    // the dated album.
    if (hasPlaylist) {
        bundle.items.push_back(DiscoveryCatalogItem{
            .resource = MusicResource{.id = ResourceID{"playlist-" + artistID, ResourceKind::playlist, ResourceOrigin::catalog},
                                      .title = artistID == "1001" ? "Northern Lights" : "Morning Tide",
                                      .subtitle = bundle.artist.title},
            .contentDate = reference,
            .playable = true,
            .knownTracks = {}});
    }
    // Connections form a chain: 1001 leads to 2001, and in "discoveries-many" 2001 leads on to
    // 2002.
    if (scene != "discoveries-no-connections") {
        if (artistID == "1001") bundle.related = {sampleArtist("2001")};
        if (artistID == "2001" && scene == "discoveries-many") bundle.related = {sampleArtist("2002")};
    }
    return bundle;
}

}  // namespace lorvane
