// Resource details, album credits, artist shelves and song attributions read through the catalog
// service over the demo catalog's web pages, on manual clocks.
#include <gtest/gtest.h>

#include <algorithm>

#include "CatalogFixture.h"

namespace lorvane::testing {
namespace details_read_test {
namespace {

// The fixed title makes the resource recognisable: where a read hands back the resource it was
// given, as the library song test expects, comparing whole resources also compares "Asked for".
MusicResource resourceOf(std::string raw, ResourceKind kind, ResourceOrigin origin = ResourceOrigin::catalog) {
    MusicResource resource;
    resource.id = ResourceID{std::move(raw), kind, origin};
    resource.title = "Asked for";
    return resource;
}

ResourceID catalogSong(std::string raw) { return ResourceID{std::move(raw), ResourceKind::song, ResourceOrigin::catalog}; }

class DetailsReadTest : public ::testing::Test, public CatalogFixture {
protected:
    // The lambda keeps its own copy of the resource, so the coroutine reads from the closure and
    // not from this function's parameter.
    CatalogDetail detailOf(MusicResource resource) {
        return run([this, resource]() -> async::Task<CatalogDetail> { co_return co_await service->detail(resource); });
    }
    // Uses start instead of run because a failure is the expected outcome: the handle is kept and
    // failureOf turns the outcome into a short text to compare. The executor is drained without
    // moving a clock.
    std::string detailFailure(MusicResource resource) {
        auto handle = start([this, resource]() -> async::Task<CatalogDetail> { co_return co_await service->detail(resource); });
        executor.runUntilIdle();
        return failureOf(handle);
    }
    std::vector<SongAttribution> attributionsOf(std::vector<ResourceID> ids, CatalogReadPacing pacing) {
        return run([this, ids, pacing]() -> async::Task<std::vector<SongAttribution>> {
            co_return co_await service->attributions(ids, pacing);
        });
    }
    std::optional<SongAttribution> libraryAttributionOf(ResourceID id) {
        return run([this, id]() -> async::Task<std::optional<SongAttribution>> {
            co_return co_await service->libraryAttribution(id);
        });
    }
    // Finds the first album with at least one music video among its tracks. The demo catalog has
    // to hold such an album and know the track ids looked up on the way, because both results are
    // dereferenced directly.
    const platform::DemoCatalog::AlbumRecord& albumWithVideos() {
        return *std::find_if(demo.albums.begin(), demo.albums.end(), [this](const auto& album) {
            return std::any_of(album.trackIDs.begin(), album.trackIDs.end(),
                               [this](const std::string& id) { return demo.song(id)->isMusicVideo; });
        });
    }
};

// The key is "detail", origin, kind and raw id joined by colons. Albums and artists get a version
// marker at the end, so changing a marker separates new answers of that kind from stored ones,
// while playlists and songs have none. The raw id goes in as it stands: " a:b " keeps its spaces
// and its own colon.
TEST(DetailKeyTest, KeysNameOriginKindAndRawIdWithTheFamilyMarker) {
    struct Case {
        ResourceID id;
        std::string key;
    };
    const Case cases[] = {
        {{"p.1", ResourceKind::playlist, ResourceOrigin::library}, "detail:library:playlist:p.1"},
        {{"9", ResourceKind::artist, ResourceOrigin::catalog}, "detail:catalog:artist:9:artist-sections-v1"},
        {{"l.2", ResourceKind::album, ResourceOrigin::library}, "detail:library:album:l.2:album-credits-v3"},
        {{" a:b ", ResourceKind::song, ResourceOrigin::catalog}, "detail:catalog:song: a:b "},
    };
    for (const auto& c : cases) EXPECT_EQ(MusicCatalogService::detailKey(c.id), c.key);
}

// Two numbers must stay apart here: trackCount is the album's full count, while tracks holds what
// is left without music videos. An album of 12 tracks with 2 videos would give a trackCount of 12
// and 10 tracks.
TEST_F(DetailsReadTest, AnAlbumKeepsItsOwnTrackCountWhileItsVideosAreLeftOut) {
    const auto& record = albumWithVideos();
    const CatalogDetail detail = detailOf(resourceOf(record.id, ResourceKind::album));
    EXPECT_EQ(detail.trackCount, std::int64_t(record.trackIDs.size()));
    EXPECT_LT(detail.tracks.size(), record.trackIDs.size());
    for (const auto& track : detail.tracks) EXPECT_FALSE(demo.song(track.id.rawValue)->isMusicVideo);
    ASSERT_TRUE(detail.creditedArtists);
    ASSERT_EQ(detail.creditedArtists->size(), 1u);
    EXPECT_EQ(detail.creditedArtists->front().id.rawValue, record.artistID);
    EXPECT_TRUE(detail.releaseDate);
    EXPECT_FALSE(detail.artistSections);
    EXPECT_EQ(detail.resource.id.rawValue, record.id);

    // Opened again within five minutes: no request.
    const std::size_t asked = requestCount();
    // The first open needed requests of its own, so the count is taken after it and compared for
    // equality, not against zero.
    detailOf(resourceOf(record.id, ResourceKind::album));
    EXPECT_EQ(requestCount(), asked);
}

// With more than 100 tracks the album does not fit in one batch, so a read that stopped after the
// first would return too few. The exact equality also needs a box without music videos, as those
// are dropped from an album's tracks.
TEST_F(DetailsReadTest, ABoxSetFollowsEveryTrackBatch) {
    const auto& box = *std::find_if(demo.albums.begin(), demo.albums.end(),
                                    [](const auto& album) { return album.trackIDs.size() > 100; });
    const CatalogDetail detail = detailOf(resourceOf(box.id, ResourceKind::album));
    EXPECT_EQ(detail.tracks.size(), box.trackIDs.size());
}

TEST_F(DetailsReadTest, AnArtistGetsSevenShelvesAndShelvesPageOnFromTheirCursor) {
    const auto& artist = demo.artists.front();  // thirty full albums
    const CatalogDetail detail = detailOf(resourceOf(artist.id, ResourceKind::artist));
    ASSERT_TRUE(detail.artistSections);
    ASSERT_EQ(detail.artistSections->size(), 7u);
    const auto& albums = detail.artistSections->front();
    EXPECT_EQ(albums.kind, ArtistCatalogSectionKind::albums);
    // hasMore and loadedCount work together: the count of resources already handed out is the
    // offset at which the next page of the shelf is asked for below.
    EXPECT_TRUE(albums.hasMore);
    EXPECT_EQ(albums.loadedCount, std::int64_t(albums.resources.size()));
    EXPECT_LE(detail.tracks.size(), 25u);
    EXPECT_LE(detail.relatedArtists.size(), 12u);
    EXPECT_FALSE(detail.trackCount);
    EXPECT_TRUE(detail.station);
    EXPECT_FALSE(detail.creditedArtists);

    // This count also serves as the index of the first path recorded after the detail read, so the
    // loop below looks at the shelf page's own requests and skips those of the detail.
    const std::size_t asked = requestCount();
    const MusicResource artistCard = resourceOf(artist.id, ResourceKind::artist);
    const auto offset = albums.loadedCount;
    const CatalogResults page = run([this, artistCard, offset]() -> async::Task<CatalogResults> {
        co_return co_await service->artistSection(artistCard, ArtistCatalogSectionKind::albums, offset);
    });
    // The held batch goes on: only next pages of the shelf are asked, the artist is not read again.
    for (std::size_t i = asked; i < client.paths.size(); ++i) {
        EXPECT_NE(client.paths[i].find("/view/full-albums"), std::string::npos) << client.paths[i];
    }
    // Joins the shelf's first batch and its next page, then compares them with the start of the
    // artist's album list. With 10 albums loaded and 10 more on the page, the first 20 ids must
    // match in order, so a gap, a repeat or a swap where the two meet shows up. The limit of 30
    // keeps the end iterator inside the list.
    std::vector<std::string> shown;
    for (const auto& resource : albums.resources) shown.push_back(resource.id.rawValue);
    for (const auto& resource : page.resources) shown.push_back(resource.id.rawValue);
    const std::vector<std::string> expected(artist.albumIDs.begin(),
                                            artist.albumIDs.begin() + std::min<std::size_t>(shown.size(), 30));
    EXPECT_EQ(shown, expected);
}

TEST_F(DetailsReadTest, AnArtistWithoutStationAndAnArtistReadOutlivingAnInvalidation) {
    const CatalogDetail lonely = detailOf(resourceOf(demo.artists.back().id, ResourceKind::artist));
    EXPECT_FALSE(lonely.station);
    EXPECT_TRUE(lonely.genres.empty());

    // Invalidation also drops the shelf cursors that the artist read above left behind, which
    // gives the held read below a starting count of zero.
    service->invalidate();
    EXPECT_EQ(service->artistSectionCursorCount(), 0u);
    client.holding = true;
    auto handle = start([this]() -> async::Task<CatalogDetail> {
        co_return co_await service->detail(resourceOf(demo.artists[1].id, ResourceKind::artist));
    });
    // The read has to be under way and waiting on the held client before the invalidation,
    // otherwise it would simply start afterwards and succeed.
    executor.runUntilIdle();
    service->invalidate();
    client.holding = false;
    client.release();
    executor.runUntilIdle();
    // The late answer belongs to the state before the invalidation. It must end as cancelled and
    // leave neither a cursor nor a cache entry, or old data would come back after being thrown
    // away.
    EXPECT_EQ(failureOf(handle), "cancelled");
    EXPECT_EQ(service->artistSectionCursorCount(), 0u);
    EXPECT_TRUE(service->cache().empty());
}

TEST_F(DetailsReadTest, APlaylistAndALibrarySongAndTheKindsThatHaveNoDetail) {
    const auto& playlist = demo.playlists.front();
    const CatalogDetail detail = detailOf(resourceOf(playlist.id, ResourceKind::playlist));
    EXPECT_EQ(detail.tracks.size(), playlist.songIDs.size());
    EXPECT_EQ(detail.trackCount, std::int64_t(playlist.songIDs.size()));

    const MusicResource librarySong = resourceOf(demo.librarySongs.front().id, ResourceKind::song, ResourceOrigin::library);
    const CatalogDetail song = detailOf(librarySong);
    ASSERT_EQ(song.tracks.size(), 1u);
    EXPECT_EQ(song.trackCount, 1);
    // The whole resource is compared, title included: a library song's detail carries the very
    // resource that was asked for, with the song as its single track.
    EXPECT_EQ(song.resource, librarySong);

    const std::size_t asked = requestCount();
    // A catalog song and a station are refused by origin and kind before anything is asked. The
    // unknown album gives the same failure but comes after the count check, which covers just the
    // kinds refused without a request.
    const MusicResource nothing[] = {resourceOf(demo.songs.front().id, ResourceKind::song),
                                     resourceOf(demo.stations.front().id, ResourceKind::station)};
    for (const auto& resource : nothing) EXPECT_EQ(detailFailure(resource), "resourceUnavailable");
    EXPECT_EQ(requestCount(), asked);
    EXPECT_EQ(detailFailure(resourceOf("999999999", ResourceKind::album)), "resourceUnavailable");
}

// Three reasons for an empty page are told apart: a library origin and a non-artist kind are tried
// with the valid offset 0, and the offset -1 with a valid catalog artist. One request count at the
// end covers them all.
TEST_F(DetailsReadTest, ShelfPagesThatNeedNoReadAnswerEmpty) {
    const MusicResource cases[] = {resourceOf("r.1", ResourceKind::artist, ResourceOrigin::library),
                                   resourceOf(demo.stations.front().id, ResourceKind::station)};
    for (const auto& resource : cases) {
        const auto page = run([this, resource]() -> async::Task<CatalogResults> {
            co_return co_await service->artistSection(resource, ArtistCatalogSectionKind::singles, 0);
        });
        EXPECT_TRUE(page.resources.empty());
    }
    const auto negative = run([this]() -> async::Task<CatalogResults> {
        co_return co_await service->artistSection(resourceOf(demo.artists[0].id, ResourceKind::artist),
                                                  ArtistCatalogSectionKind::albums, -1);
    });
    EXPECT_TRUE(negative.resources.empty());
    EXPECT_EQ(requestCount(), 0u);
}

TEST_F(DetailsReadTest, AttributionsAreReadOncePerSetOfSongsAndOnlyForWhatOneRequestHolds) {
    const std::string a = demo.songs[10].id;
    const std::string b = demo.songs[2].id;
    // The ids arrive in reverse table order and one of them twice, yet two attributions come back,
    // so repeats are folded before the read.
    const auto read = attributionsOf({catalogSong(b), catalogSong(a), catalogSong(a)}, CatalogReadPacing::interactive);
    ASSERT_EQ(read.size(), 2u);
    // The cache key lists the distinct ids in text order, not by number: "20" and "100" would be
    // stored as "100,20". That makes the same set of songs share one entry in whatever order it is
    // asked for.
    const std::string first = std::min(a, b), second = std::max(a, b);
    EXPECT_TRUE(service->cache().count("us:en_US:attribution:" + first + "," + second));
    for (const auto& attribution : read) {
        EXPECT_EQ(attribution.id.origin, ResourceOrigin::catalog);
        ASSERT_EQ(attribution.artists.size(), 1u);
        EXPECT_EQ(attribution.artists.front().id.rawValue, demo.song(attribution.id.rawValue)->artistID);
        ASSERT_TRUE(attribution.album);
        EXPECT_EQ(attribution.album->id.rawValue, demo.song(attribution.id.rawValue)->albumID);
    }
    const std::size_t asked = requestCount();
    // Other order, no repeat and another pacing still hit the stored entry, so pacing is no part
    // of the key.
    attributionsOf({catalogSong(a), catalogSong(b)}, CatalogReadPacing::immediate);
    EXPECT_EQ(requestCount(), asked);

    // 26 songs are one more than a request holds, and the answer is empty instead of split or cut
    // short. After pop_back the remaining 25 fit and cost exactly one request.
    std::vector<ResourceID> many;
    for (int i = 0; i < 26; ++i) many.push_back(catalogSong(demo.songs[i].id));
    EXPECT_TRUE(attributionsOf(many, CatalogReadPacing::interactive).empty());
    const ResourceID notSongs[] = {{"i.1", ResourceKind::song, ResourceOrigin::library},
                                   {demo.albums[0].id, ResourceKind::album, ResourceOrigin::catalog}};
    EXPECT_TRUE(attributionsOf({notSongs[0], notSongs[1]}, CatalogReadPacing::interactive).empty());
    EXPECT_EQ(requestCount(), asked);
    many.pop_back();
    EXPECT_EQ(attributionsOf(many, CatalogReadPacing::interactive).size(), 25u);
    EXPECT_EQ(requestCount(), asked + 1);
}

// Immediate pacing gives up with "holding" while traffic is held, and stores nothing, so the
// refusal cannot be mistaken later for an empty answer. The interactive read of the same song then
// succeeds, although no line here lifts the hold.
TEST_F(DetailsReadTest, ImmediateAttributionsDoNotAskWhileTrafficIsHeld) {
    traffic.hold(std::chrono::seconds(10), true);
    auto handle = start([this]() -> async::Task<std::vector<SongAttribution>> {
        std::vector<ResourceID> ids{catalogSong(demo.songs[0].id)};
        co_return co_await service->attributions(std::move(ids), CatalogReadPacing::immediate);
    });
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(handle), "holding");
    EXPECT_EQ(requestCount(), 0u);
    EXPECT_TRUE(service->cache().empty());
    EXPECT_EQ(attributionsOf({catalogSong(demo.songs[0].id)}, CatalogReadPacing::interactive).size(), 1u);
}

TEST_F(DetailsReadTest, LibraryAttributionsAnswerForLibrarySongsOnlyAndRememberAbsence) {
    EXPECT_FALSE(libraryAttributionOf(catalogSong(demo.songs[0].id)));
    EXPECT_EQ(requestCount(), 0u);
    const auto found =
        libraryAttributionOf(ResourceID{demo.librarySongs.front().id, ResourceKind::song, ResourceOrigin::library});
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id.origin, ResourceOrigin::library);

    const ResourceID gone{"i.gone", ResourceKind::song, ResourceOrigin::library};
    // The first look for the missing song may cost a request, so the count is taken after it. The
    // second look must be answered from the remembered absence.
    EXPECT_FALSE(libraryAttributionOf(gone));
    const std::size_t asked = requestCount();
    EXPECT_FALSE(libraryAttributionOf(gone));
    EXPECT_EQ(requestCount(), asked);
}

TEST_F(DetailsReadTest, StationSearchAndTheLifetimeOfExploreAnswers) {
    // The negative second argument must not empty the answer or make it fail: stations still come
    // back, without items or a next reference.
    const CatalogExplorePage page = run([this]() -> async::Task<CatalogExplorePage> {
        co_return co_await service->searchStations("Station", -5);
    });
    EXPECT_FALSE(page.resources.empty());
    for (const auto& resource : page.resources) EXPECT_EQ(resource.id.kind, ResourceKind::station);
    EXPECT_TRUE(page.items.empty());
    EXPECT_FALSE(page.nextReference);

    // The lifetime is 300 both without an explore page and with a complete one. It drops to 30
    // once covers were left out to save waiting, so that an incomplete page is soon read again.
    CatalogResults answer;
    EXPECT_EQ(MusicCatalogService::exploreLifetime(answer), 300);
    answer.explore = CatalogExplorePage{};
    EXPECT_EQ(MusicCatalogService::exploreLifetime(answer), 300);
    answer.explore->coversLeftOutForWait = true;
    EXPECT_EQ(MusicCatalogService::exploreLifetime(answer), 30);
    // ".." means the parent level in a path, so it must not pass as an identifier.
    EXPECT_FALSE(MusicCatalogService::isValidCatalogID(".."));
}

}  // namespace
}  // namespace details_read_test
}  // namespace lorvane::testing
