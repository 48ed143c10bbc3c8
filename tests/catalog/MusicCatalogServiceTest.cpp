// The catalog service's read road, search, saved answers, home and lookups over the demo catalog's
// web pages, on manual clocks.
#include <gtest/gtest.h>

#include "CatalogFixture.h"
#include "LorvaneCore/catalog/CatalogReadKey.h"
#include "support/ScratchFolder.h"

namespace lorvane::testing {
namespace music_catalog_service_test {
namespace {

using platform::MusicAuthorizationStatus;

// Builds an answer of one catalog album whose id is the same every time, so the title alone tells
// which load or which cache an answer came from.
CatalogResults titled(const std::string& title) {
    CatalogResults results;
    MusicResource resource;
    resource.id = ResourceID{"1", ResourceKind::album, ResourceOrigin::catalog};
    resource.title = title;
    results.resources.push_back(resource);
    return results;
}

// Test bench for the read road. readAs feeds the service a made-up load, so caching can be checked
// without the demo client, and titleOf runs the executor and reads the answer back. Tests of the
// named reads, such as search and home, call the service directly and count the client's paths
// instead.
class MusicCatalogServiceTest : public ::testing::Test, public CatalogFixture {
protected:
    // A read of key whose load answers title and counts its runs.
    async::TaskHandle<CatalogResults> readAs(const std::string& key, const std::string& title, double lifetime = 300) {
        // The count rises inside the load's body, so a read answered from a cache leaves it
        // unchanged. The title is captured by value because the load can run after readAs has
        // returned.
        MusicCatalogService::Load load = [this, title]() -> async::Task<CatalogResults> {
            ++loads;
            co_return titled(title);
        };
        // The service takes the lifetime as a function of the answer; here it gives the same
        // number of seconds whatever the load returned.
        MusicCatalogService::Lifetime seconds = [lifetime](const CatalogResults&) { return lifetime; };
        // Key, load and lifetime are copied into the task, since readAs's own locals are gone by
        // the time the executor resumes it.
        return start([this, key, load, seconds]() -> async::Task<CatalogResults> {
            co_return co_await service->read(key, seconds, load);
        });
    }
    // Runs the executor first so the read is finished before get. It suits reads that are expected
    // to succeed; the tests check expected failures through failureOf.
    std::string titleOf(const async::TaskHandle<CatalogResults>& handle) {
        executor.runUntilIdle();
        return handle.get().resources.at(0).title;
    }

    int loads = 0;
};

// Each read would answer with a different title, so the title that comes back shows whether a load
// ran or an earlier answer was reused.
TEST_F(MusicCatalogServiceTest, AnswersFromMemoryWhileFreshAndPerLocale) {
    EXPECT_EQ(titleOf(readAs("search:rain:0", "a")), "a");
    EXPECT_EQ(titleOf(readAs("search:rain:0", "b")), "a");
    EXPECT_EQ(loads, 1);
    // The memory key is the storefront, the locale and the read's own key joined by colons. That
    // is why the same search under de_DE below misses this entry and loads again.
    EXPECT_TRUE(service->cache().count("us:en_US:search:rain:0"));
    locale = "de_DE";
    EXPECT_EQ(titleOf(readAs("search:rain:0", "c")), "c");
    EXPECT_EQ(loads, 2);
    // The en_US entry was stored for 300 seconds, so after 301 it no longer answers and the load
    // runs, giving "d" instead of "a".
    wallClock.advance(301);
    locale = "en_US";
    EXPECT_EQ(titleOf(readAs("search:rain:0", "d")), "d");
}

TEST_F(MusicCatalogServiceTest, AFreshDiskEntryAnswersWhenTheMemoryEntryExpired) {
    test::ScratchFolder folder;
    // The folder is set before makeService, so the service that replaces the fixture's first one
    // is made with a disk cache there.
    cachesDirectory = folder.path();
    service = makeService();
    EXPECT_EQ(titleOf(readAs("search:rain:0", "memory")), "memory");
    // Overwrites the disk entry under the full key with another title and a longer life. After 301
    // seconds the memory entry of 300 has expired while the disk entry of 3600 is still fresh, so
    // "disk" can have come from the file alone.
    service->diskCache().store(titled("disk"), "us:en_US:search:rain:0", wallClock.now(), 3600);
    wallClock.advance(301);
    EXPECT_EQ(titleOf(readAs("search:rain:0", "network")), "disk");
    EXPECT_EQ(loads, 1);
    // An answer taken from disk goes back into memory with the time it has left, 3600 - 301 = 3299
    // seconds, and not with a new lifetime of 300.
    EXPECT_EQ(service->cache().at("us:en_US:search:rain:0").expiresAt, wallClock.now().addingTimeInterval(3600 - 301));

    // The next launch starts with what the file kept.
    service = makeService();
    EXPECT_EQ(titleOf(readAs("search:rain:0", "network")), "disk");
}

// Memory holds at most 32 entries. The victim is chosen by expiry and not by age: the entry
// evicted here is the one stored last before the cache was full.
TEST_F(MusicCatalogServiceTest, AStoreIntoAFullMemoryCacheEvictsTheEarliestExpiry) {
    // Fills k0 to k30 with lifetimes of 1000 to 1030 seconds, which leaves one place free.
    for (int i = 0; i < 31; ++i) service->store(titled("x"), "k" + std::to_string(i), 1000 + i);
    // k31 takes the last place and expires first, after 100 seconds. Storing "new" with 500 then
    // pushes out k31, while k0, the oldest entry, does not have to go.
    service->store(titled("x"), "k31", 100);
    EXPECT_EQ(service->cache().size(), 32u);
    service->store(titled("x"), "new", 500);
    EXPECT_EQ(service->cache().size(), 32u);
    EXPECT_FALSE(service->cache().count("k31"));
    EXPECT_TRUE(service->cache().count("new"));
}

// Expired entries are kept for a while because they can still be shown as stale saved answers. The
// clean-up happens as part of a store, so each check follows one.
TEST_F(MusicCatalogServiceTest, AStoreDropsEntriesExpiredAWeekOrMore) {
    service->store(titled("x"), "six days", 10);
    service->store(titled("x"), "eight days", 1);
    // The clock now stands at 6 days and 11 seconds. "six days" expired at second 10, so it has
    // been expired for 6 days and 1 second, less than a week, and the next store keeps it.
    wallClock.advance(6 * 86400.0 + 10 + 1);
    service->store(titled("x"), "later", 10);
    EXPECT_TRUE(service->cache().count("six days"));
    // Two days later "six days" has been expired for 8 days and 1 second and "eight days" for 8
    // days and 10 seconds. Both are past the week, so the next store drops them.
    wallClock.advance(2 * 86400.0);
    service->store(titled("x"), "latest", 10);
    EXPECT_FALSE(service->cache().count("six days"));
    EXPECT_FALSE(service->cache().count("eight days"));
}

TEST_F(MusicCatalogServiceTest, AnInvalidationWhileALoadRunsEndsItWithCancellationAndStoresNothing) {
    // The client holds the request, so the search is stopped in the middle of its load when the
    // invalidation comes.
    client.holding = true;
    auto search = start([this]() -> async::Task<CatalogResults> { co_return co_await service->search("rain", 0); });
    executor.runUntilIdle();
    // Makes sure the load is really under way; without a held request the rest would only test an
    // invalidation of an idle service.
    ASSERT_EQ(client.heldCount(), 1u);
    service->invalidate();
    // The response arrives after the invalidation. The search must still end as cancelled, and its
    // late answer must not get into the emptied cache.
    client.release();
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(search), "cancelled");
    EXPECT_TRUE(service->cache().empty());
}

TEST_F(MusicCatalogServiceTest, AStorefrontChangeInvalidatesAndTheReadAnswersForTheNewStorefront) {
    titleOf(readAs("home", "us"));
    const UUID before = service->generation();
    // Only the account changes here. The service finds the new storefront during the next read,
    // invalidates itself and then goes on with that same read.
    account.countryCode = "de";
    EXPECT_EQ(titleOf(readAs("home", "de")), "de");
    EXPECT_NE(service->generation(), before);
    EXPECT_EQ(service->storefront(), "de");
    // One entry is left: the answer kept for "us" went with the invalidation, and the new one is
    // stored under "de".
    EXPECT_EQ(service->cache().size(), 1u);
    EXPECT_TRUE(service->cache().count("de:en_US:home"));
}

TEST_F(MusicCatalogServiceTest, LostAuthorizationEmptiesTheCachesAndKeepsTheStorefront) {
    titleOf(readAs("home", "a"));
    // The entry for "home" is still fresh at this point, but authorization is checked before the
    // memory answer is given, so the read fails instead of returning "a".
    account.status = MusicAuthorizationStatus::denied;
    auto read = readAs("home", "b");
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(read), "authorizationRequired");
    EXPECT_TRUE(service->cache().empty());
    EXPECT_EQ(service->storefront(), "us");
    // The storefront is still known, so a saved answer could be looked up; there is none because
    // the caches were emptied.
    EXPECT_FALSE(service->savedAnswer("home", wallClock.now()));
}

TEST_F(MusicCatalogServiceTest, AFailedLoadStoresNothingAndTheNextReadLoadsAgain) {
    // Queues one failure, which the first request uses up. The second read of home finds the queue
    // empty and gets the demo answer.
    client.failures.push_back(std::make_exception_ptr(CatalogError(CatalogError::Case::resourceUnavailable)));
    auto failed = start([this]() -> async::Task<CatalogResults> { co_return co_await service->home(); });
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(failed), "resourceUnavailable");
    EXPECT_TRUE(service->cache().empty());
    const CatalogResults home = run([this]() -> async::Task<CatalogResults> { co_return co_await service->home(); });
    EXPECT_FALSE(home.resources.empty());
}

TEST_F(MusicCatalogServiceTest, SearchTrimsItsTermAndReadsOffsetsFromZero) {
    const CatalogResults page = run([this]() -> async::Task<CatalogResults> { co_return co_await service->search("  night \n", -5); });
    // The term is trimmed and the offset -5 is raised to 0 before the key is built. The later
    // search for "night" at 0 therefore meets the same entry and sends no second request.
    EXPECT_TRUE(service->cache().count("us:en_US:search:night:0"));
    ASSERT_EQ(client.paths.size(), 1u);
    EXPECT_FALSE(page.tracks.empty());
    EXPECT_FALSE(page.resources.empty());
    // Cards come albums first, then artists, playlists and stations.
    const auto rank = [](ResourceKind kind) {
        return kind == ResourceKind::album ? 0 : kind == ResourceKind::artist ? 1 : kind == ResourceKind::playlist ? 2 : 3;
    };
    // Compares each card with the one before it. Equal ranks are fine, since there can be several
    // cards of one kind; a falling rank would mean the kinds are mixed.
    for (std::size_t i = 1; i < page.resources.size(); ++i) {
        EXPECT_LE(rank(page.resources[i - 1].id.kind), rank(page.resources[i].id.kind));
    }

    // The same page again is answered from memory.
    run([this]() -> async::Task<CatalogResults> { co_return co_await service->search("night", 0); });
    EXPECT_EQ(client.paths.size(), 1u);
}

// The blank term is handled before authorization is checked, so the denied account causes no
// failure. Such a search does not become the active term either.
TEST_F(MusicCatalogServiceTest, ABlankTermAnswersEmptyAtOnceEvenWithoutAuthorization) {
    account.status = MusicAuthorizationStatus::denied;
    const CatalogResults page = run([this]() -> async::Task<CatalogResults> { co_return co_await service->search("   ", 0); });
    EXPECT_TRUE(page.tracks.empty());
    EXPECT_FALSE(page.hasMore);
    EXPECT_FALSE(service->activeSearchTerm());
    EXPECT_TRUE(client.paths.empty());
}

TEST_F(MusicCatalogServiceTest, ANewTermCancelsTheSearchesOfTheOldOneButNotItsOtherPages) {
    client.holding = true;
    const auto search = [this](std::string term, std::int64_t offset) {
        return start([this, term, offset]() -> async::Task<CatalogResults> { co_return co_await service->search(term, offset); });
    };
    auto first = search("rain", 0);
    auto second = search("rain", 25);
    executor.runUntilIdle();
    // Two pages of one term load side by side, so a search for another offset of the same term
    // must not cancel the first.
    EXPECT_EQ(service->pending().loadingCount(), 2u);
    auto other = search("Rain", 0);  // another term: case counts
    executor.runUntilIdle();
    // Holding is switched off before the release, so that any request made from here on goes
    // straight through and the remaining search can finish.
    client.holding = false;
    client.release();
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(first), "cancelled");
    EXPECT_EQ(failureOf(second), "cancelled");
    EXPECT_EQ(failureOf(other), "none");
    EXPECT_EQ(service->activeSearchTerm(), "Rain");
}

// A song-picker term may hold the search family's marker; a catalog search must not end it.
TEST_F(MusicCatalogServiceTest, ACatalogSearchLeavesASongPickerSearchForATermHoldingItsMarkerRunning) {
    client.holding = true;
    // The picker's key contains ":search:" inside its term. A cancellation that looked for this
    // marker anywhere in the key would take the picker's read for a catalog search and end it.
    auto picker = start([this]() -> async::Task<CatalogResults> { co_return co_await service->searchSongs("a:search:b", 0); });
    executor.runUntilIdle();
    auto search = start([this]() -> async::Task<CatalogResults> { co_return co_await service->search("night", 0); });
    executor.runUntilIdle();
    client.holding = false;
    client.release();
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(picker), "none");
    EXPECT_EQ(failureOf(search), "none");
}

TEST_F(MusicCatalogServiceTest, InputThatCannotProduceAnAnswerCostsNoRequest) {
    // The flag asks stands for two expectations at once: whether a request goes out and whether
    // the answer holds anything. An input that costs no request gives an empty answer, not a
    // failure.
    struct Case {
        const char* name;
        std::function<async::Task<std::size_t>(MusicCatalogService&)> read;
        bool asks;
    };
    // The picker treats a negative offset differently from the catalog search: -1 gives an empty
    // answer here, while search reads -5 as 0.
    const std::vector<Case> cases{
        {"picker blank", [](MusicCatalogService& s) -> async::Task<std::size_t> { co_return (co_await s.searchSongs("  ", 0)).tracks.size(); }, false},
        {"picker 201 characters", [](MusicCatalogService& s) -> async::Task<std::size_t> { co_return (co_await s.searchSongs(std::string(201, 'a'), 0)).tracks.size(); }, false},
        {"picker offset -1", [](MusicCatalogService& s) -> async::Task<std::size_t> { co_return (co_await s.searchSongs("night", -1)).tracks.size(); }, false},
        {"picker night", [](MusicCatalogService& s) -> async::Task<std::size_t> { co_return (co_await s.searchSongs(" night ", 0)).tracks.size(); }, true},
        {"suggestions one character", [](MusicCatalogService& s) -> async::Task<std::size_t> { co_return (co_await s.suggestions("n")).size(); }, false},
        {"suggestions two characters", [](MusicCatalogService& s) -> async::Task<std::size_t> { co_return (co_await s.suggestions("ni")).size(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The service and its caches are shared by all cases, so the paths are cleared before each
        // one to count that case's requests alone.
        client.paths.clear();
        const auto read = c.read;
        const std::size_t count = run([this, read]() -> async::Task<std::size_t> { co_return co_await read(*service); });
        EXPECT_EQ(!client.paths.empty(), c.asks);
        EXPECT_EQ(count > 0, c.asks);
    }
    // The picker's term " night " was trimmed before it became part of the key.
    EXPECT_TRUE(service->cache().count("us:en_US:song-picker-search:night:0"));
    EXPECT_TRUE(service->cache().count("us:en_US:suggestions:v1:ni"));
    // However many suggestions the response holds, at most six are given.
    EXPECT_LE(run([this]() -> async::Task<std::size_t> { co_return (co_await service->suggestions("ni")).size(); }), 6u);
}

// The recently played list holds catalog and library albums and playlists, stations and a song;
// library entries keep their library origin so their pages can load.
TEST_F(MusicCatalogServiceTest, HomeShowsRecentAlbumsPlaylistsAndStationsWithTheirOwnOrigin) {
    const CatalogResults home = run([this]() -> async::Task<CatalogResults> { co_return co_await service->home(); });
    EXPECT_EQ(home.resources.size(), 9u);
    EXPECT_FALSE(home.hasMore);
    // The song in the recently played list is left out: it does not turn up as a track.
    EXPECT_TRUE(home.tracks.empty());
    for (const auto& resource : home.resources) {
        // The demo's library ids start with "l." or "p.0"; rfind with position 0 tests for exactly
        // such a prefix. Every other id must have catalog origin.
        const bool library = resource.id.rawValue.rfind("l.", 0) == 0 || resource.id.rawValue.rfind("p.0", 0) == 0;
        EXPECT_EQ(resource.id.origin, library ? ResourceOrigin::library : ResourceOrigin::catalog) << resource.id.rawValue;
    }
    // Home is kept in memory only.
    EXPECT_TRUE(service->diskCache().entries().empty());
    EXPECT_TRUE(service->savedAnswer("home", wallClock.now())->isFresh);
}

TEST_F(MusicCatalogServiceTest, SavedAnswersAreFreshThenStaleThenGone) {
    EXPECT_FALSE(service->savedSearch("night"));  // no storefront known yet
    run([this]() -> async::Task<CatalogResults> { co_return co_await service->search("night", 0); });
    // The saved lookup trims its term as the search does, so the padded term finds the same entry.
    EXPECT_TRUE(service->savedSearch(" night ")->isFresh);
    // At exactly 300 seconds the answer has reached its expiry and counts as stale, but it is
    // still given.
    wallClock.advance(300);
    EXPECT_FALSE(service->savedSearch("night")->isFresh);
    // Now the answer has been expired for exactly 604800 seconds, which is one week. That limit is
    // already too old, so nothing is given.
    wallClock.advance(604800);
    EXPECT_FALSE(service->savedSearch("night"));
    EXPECT_FALSE(service->savedSearch("   "));
}

TEST_F(MusicCatalogServiceTest, SongLookupsAreKeptTwoMinutes) {
    const auto& record = demo.songs.at(0);
    const Track track(Track::Parts{.id = ResourceID{record.id, ResourceKind::song, ResourceOrigin::catalog},
                                   .title = record.title, .artist = "", .album = "", .duration = std::nullopt,
                                   .artworkURL = std::nullopt, .isrc = std::nullopt, .catalogID = std::nullopt,
                                   .trackNumber = std::nullopt, .discNumber = std::nullopt,
                                   .creditedArtists = std::nullopt, .libraryArtistCreditsCheckedAt = std::nullopt});
    const auto lookup = [this, track](CatalogReadPacing mode) {
        return start([this, track, mode]() -> async::Task<std::string> { co_return (co_await service->song(track, mode)).title; });
    };
    auto first = lookup(CatalogReadPacing::interactive);
    executor.runUntilIdle();
    EXPECT_EQ(first.get(), record.title);
    auto second = lookup(CatalogReadPacing::immediate);
    executor.runUntilIdle();
    // The second lookup used another pacing and still sent no request, so the pacing has no part
    // in finding the cached song.
    EXPECT_EQ(client.paths.size(), 1u);

    // While all traffic is held an immediate lookup still gets a fresh cached song, but asks nothing.
    traffic.hold(std::chrono::seconds(60), true);
    auto held = lookup(CatalogReadPacing::immediate);
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(held), "none");
    // The wall clock ages the cached song past its 120 seconds, while the hold on the traffic
    // stays in place. The lookup now needs a request, which an immediate one may not wait for, so
    // it fails at once.
    wallClock.advance(121);
    auto expired = lookup(CatalogReadPacing::immediate);
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(expired), "holding");
    EXPECT_EQ(client.paths.size(), 1u);

    // An album id is no song.
    Track album = track;
    album.id.kind = ResourceKind::album;
    auto wrongKind = start([this, album]() -> async::Task<std::string> { co_return (co_await service->song(album, CatalogReadPacing::interactive)).title; });
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(wrongKind), "resourceUnavailable");
}

TEST_F(MusicCatalogServiceTest, StationsAreCatalogStationsAndASongWithoutOneContinuesWithItsArtistsStation) {
    // Three ids without a catalog station: a station of library origin, an id of another kind, and
    // a catalog station that does not exist.
    for (const ResourceID& id : {ResourceID{"ra.live1", ResourceKind::station, ResourceOrigin::library},
                                 ResourceID{demo.playlists[0].id, ResourceKind::playlist, ResourceOrigin::catalog},
                                 ResourceID{"ra.none", ResourceKind::station, ResourceOrigin::catalog}}) {
        auto lookup = start([this, id]() -> async::Task<std::string> { co_return (co_await service->station(id)).name; });
        executor.runUntilIdle();
        EXPECT_EQ(failureOf(lookup), "resourceUnavailable") << id.rawValue;
    }
    const auto& record = demo.songs.at(0);  // the first song has no station of its own
    // Guards the demo data: if this song had its own station, the fallback to the artist's station
    // would not be tested.
    ASSERT_FALSE(record.hasStation);
    const Track track(Track::Parts{.id = ResourceID{record.id, ResourceKind::song, ResourceOrigin::catalog},
                                   .title = record.title, .artist = "", .album = "", .duration = std::nullopt,
                                   .artworkURL = std::nullopt, .isrc = std::nullopt, .catalogID = std::nullopt,
                                   .trackNumber = std::nullopt, .discNumber = std::nullopt,
                                   .creditedArtists = std::nullopt, .libraryArtistCreditsCheckedAt = std::nullopt});
    const std::optional<MusicResource> station =
        run([this, track]() -> async::Task<std::optional<MusicResource>> { co_return co_await service->stationForResource(track); });
    ASSERT_TRUE(station);
    EXPECT_EQ(station->id.rawValue, platform::DemoCatalog::artistStationID(record.artistID));
    // The station found for the song is also kept for lookups by id, so the read below answers
    // without another request.
    const std::size_t asked = client.paths.size();
    const ResourceID id = station->id;
    EXPECT_EQ(run([this, id]() -> async::Task<std::string> { co_return (co_await service->station(id)).name; }), station->title);
    EXPECT_EQ(client.paths.size(), asked);
}

TEST_F(MusicCatalogServiceTest, LibraryReadsGiveEverySongOfAResourceWithLibraryOrigin) {
    const auto tracksOf = [this](ResourceID id) {
        return start([this, id]() -> async::Task<std::vector<Track>> { co_return co_await service->libraryTracks(id); });
    };
    // The saved box set has more songs than one batch.
    const auto& box = demo.libraryAlbums.at(3);
    ASSERT_GT(box.songIDs.size(), 100u);
    auto album = tracksOf(ResourceID{box.id, ResourceKind::album, ResourceOrigin::library});
    executor.runUntilIdle();
    ASSERT_EQ(album.get().size(), box.songIDs.size());
    for (std::size_t i = 0; i < box.songIDs.size(); ++i) {
        // Songs must come back in the album's own order across the batches, each with library
        // origin.
        EXPECT_EQ(album.get()[i].id, (ResourceID{box.songIDs[i], ResourceKind::song, ResourceOrigin::library}));
    }
    const auto& artist = demo.libraryArtists.at(0);
    auto songs = tracksOf(ResourceID{artist.id, ResourceKind::artist, ResourceOrigin::library});
    executor.runUntilIdle();
    // An artist's songs are those of all the artist's albums, so the expected number is the sum of
    // the albums' song counts.
    std::size_t expected = 0;
    for (const auto& albumID : artist.albumIDs) expected += demo.libraryAlbum(albumID)->songIDs.size();
    EXPECT_EQ(songs.get().size(), expected);

    // Cleared so the count below covers these two reads alone. The missing song needs one request
    // to be found missing, while a station is refused by its kind.
    client.paths.clear();
    auto station = tracksOf(ResourceID{"ra.live1", ResourceKind::station, ResourceOrigin::catalog});
    auto missing = tracksOf(ResourceID{"i.missing", ResourceKind::song, ResourceOrigin::library});
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(station), "resourceUnavailable");
    EXPECT_EQ(failureOf(missing), "resourceUnavailable");
    EXPECT_EQ(client.paths.size(), 1u);  // the station asked nothing
}

TEST_F(MusicCatalogServiceTest, CollectingAnAlbumsTracksSkipsItsMusicVideos) {
    const auto& withVideos = demo.albums.at(31);
    const std::vector<Track> tracks = run([this, id = withVideos.id]() -> async::Task<std::vector<Track>> {
        std::vector<std::string> ids{id};
        platform::MusicRelationships properties{platform::MusicRelationship::tracks};
        auto albums = co_await music.catalogAlbums(std::move(ids), std::move(properties));
        // The albums stay alive in this task while collectTracks reads their relationship, so the
        // tracks are used before the response goes away.
        co_return co_await service->collectTracks(albums.items().at(0).tracks, ResourceOrigin::catalog);
    });
    std::size_t songs = 0;
    for (const auto& id : withVideos.trackIDs) songs += demo.song(id)->isMusicVideo ? 0 : 1;
    // Makes sure the album really holds music videos; otherwise equal counts would prove nothing
    // about skipping them.
    EXPECT_LT(songs, withVideos.trackIDs.size());
    EXPECT_EQ(tracks.size(), songs);
    // An album without a tracks relationship gives an empty list and no failure.
    const std::vector<Track> none = run([this]() -> async::Task<std::vector<Track>> { co_return co_await service->collectTracks(std::nullopt, ResourceOrigin::catalog); });
    EXPECT_TRUE(none.empty());
}

}  // namespace
}  // namespace music_catalog_service_test
}  // namespace lorvane::testing
