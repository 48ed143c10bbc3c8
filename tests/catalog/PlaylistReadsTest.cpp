// The account playlists, a library playlist's songs and its detail over the demo catalog's web
// pages on manual clocks, and the import's playlists step: its fallback to the MusicKit list and
// the cancellations that must not fall back.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "CatalogFixture.h"
#include "Lorvane/access/AppleLibraryPageGateway.h"
#include "support/ScratchFolder.h"

namespace lorvane::testing {
namespace playlist_reads_test {
namespace {

using namespace std::chrono_literals;

// Test bench for reads that wait on the traffic clock. The helpers start a task and drive it to
// its end, while startImport leaves the driving to the test so that it can step in halfway.
class PlaylistReadsTest : public ::testing::Test, public CatalogFixture {
protected:
    // The fixture base is built before this body runs, so its service is there to receive the
    // readers. A test that makes a new service must call installWebReaders again.
    PlaylistReadsTest() { installWebReaders(); }

    void installWebReaders() {
        service->webSongImport = AppleLibraryPageGateway::makeSongImport(client, account, traffic);
        service->webPlaylistImport = AppleLibraryPageGateway::makePlaylistImport(client, account, traffic);
    }

    // Runs the task, moving the traffic clock a second at a time while it waits for its turns.
    template <class T>
    void drive(const async::TaskHandle<T>& handle, const std::function<bool()>& until = {}) {
        // The bound of 3600 simulated seconds keeps a task that never finishes from looping for
        // good.
        for (int i = 0; i < 3600 && !handle.isFinished(); ++i) {
            executor.runUntilIdle();
            // Returns before the clock moves, so the test finds the task exactly where the
            // condition came true, still unfinished.
            if (until && until()) return;
            if (!handle.isFinished()) trafficClock.advance(1s);
        }
        executor.runUntilIdle();
    }
    template <class Body>
    auto driven(Body body) {
        auto handle = start(std::move(body));
        drive(handle);
        return handle;
    }
    async::TaskHandle<std::vector<MusicResource>> accountPlaylists() {
        return driven([this]() -> async::Task<std::vector<MusicResource>> { co_return co_await service->accountPlaylists(); });
    }
    // The playlist is taken by value and copied into the task, which must not depend on the
    // caller's object while it is suspended.
    async::TaskHandle<std::vector<Track>> tracksOf(MusicResource playlist) {
        return driven([this, playlist]() -> async::Task<std::vector<Track>> {
            co_return co_await service->libraryPlaylistTracks(playlist);
        });
    }
    async::TaskHandle<CatalogDetail> detailOf(MusicResource playlist, bool throughDetail = false) {
        return driven([this, playlist, throughDetail]() -> async::Task<CatalogDetail> {
            if (throughDetail) co_return co_await service->detail(playlist);
            co_return co_await service->libraryPlaylistDetail(playlist);
        });
    }
    async::TaskHandle<CatalogResults> startImport() {
        return start([this]() -> async::Task<CatalogResults> {
            // The callback lives in the task that awaits the import, so it lasts as long as the
            // import does. Each update is recorded before onUpdate runs, so the hook already finds
            // it in updates.
            MusicCatalogService::ImportProgress progress = [this](const LibraryImportUpdate& update) {
                updates.push_back(update);
                if (onUpdate) onUpdate(update);
            };
            co_return co_await service->importLibrary({}, progress);
        });
    }
    std::size_t loggedCount(std::string_view text) const {
        const auto lines = sink->messages();
        return std::count_if(lines.begin(), lines.end(), [text](const std::string& line) { return line.find(text) != std::string::npos; });
    }
    std::size_t askedFor(std::string_view prefix) const {
        return std::count_if(client.paths.begin(), client.paths.end(),
                             [prefix](const std::string& path) { return path.starts_with(prefix); });
    }
    // Leaves playlistSource unset, which is how an entry of the MusicKit list differs from one
    // read through the web API.
    MusicResource nativePlaylist(std::size_t index) const {
        MusicResource resource;
        resource.id = ResourceID{demo.libraryPlaylists.at(index).id, ResourceKind::playlist, ResourceOrigin::library};
        resource.title = demo.libraryPlaylists.at(index).name;
        return resource;
    }

    std::vector<LibraryImportUpdate> updates;
    // Lets a test change the client's behaviour at a chosen stage of the import; when empty,
    // updates are just recorded.
    std::function<void(const LibraryImportUpdate&)> onUpdate;
};

// The log line that shows the fallback was taken. Tests count it, since a successful import alone
// does not tell which list was used.
constexpr std::string_view fallbackLine = "Account playlists from the web API failed, using the native list";

TEST_F(PlaylistReadsTest, TheAccountPlaylistsAreReadOnceInFiveMinutesAndNeverKeptOnDisk) {
    test::ScratchFolder folder;
    cachesDirectory = folder.path();
    service = makeService();
    // The service was replaced to give it a disk folder, so the readers put in by the constructor
    // are gone and must be installed again.
    installWebReaders();

    auto first = accountPlaylists();
    ASSERT_EQ(failureOf(first), "none");
    const auto playlists = first.get();
    ASSERT_EQ(playlists.size(), demo.libraryPlaylists.size());
    for (std::size_t i = 0; i < playlists.size(); ++i) {
        EXPECT_EQ(playlists[i].id, (ResourceID{demo.libraryPlaylists[i].id, ResourceKind::playlist, ResourceOrigin::library}));
        EXPECT_EQ(playlists[i].title, demo.libraryPlaylists[i].name);
        EXPECT_EQ(playlists[i].playlistSource, LibraryPlaylistSource::appleMusicAPI);
    }
    const std::size_t asked = requestCount();
    EXPECT_EQ(accountPlaylists().get(), playlists);
    EXPECT_EQ(requestCount(), asked);

    EXPECT_EQ(failureOf(tracksOf(playlists.front())), "none");
    EXPECT_EQ(service->cache().count("us:en_US:library-account-playlists-v1"), 1u);
    // The key for the songs names the playlist's source as well as its id, so these web songs have
    // an entry of their own.
    EXPECT_EQ(service->cache().count("us:en_US:tracks:library:appleMusicAPI:" + playlists.front().id.rawValue), 1u);
    EXPECT_TRUE(service->diskCache().entries().empty());

    const std::size_t beforeExpiry = requestCount();
    // 301 seconds is just past the five minutes, so the list is read again, which costs a single
    // request.
    wallClock.advance(301);
    EXPECT_EQ(accountPlaylists().get(), playlists);
    EXPECT_EQ(requestCount(), beforeExpiry + 1);
}

TEST_F(PlaylistReadsTest, AWebPlaylistGivesItsSongsInOrderAndADetailOfThem) {
    const MusicResource playlist = accountPlaylists().get().front();
    const auto& record = demo.libraryPlaylists.front();
    // Guards the demo data: with 100 songs or fewer a single page would do, and joining pages in
    // order would not be tested.
    ASSERT_GT(record.songIDs.size(), 100u);  // two pages

    auto read = tracksOf(playlist);
    ASSERT_EQ(failureOf(read), "none");
    const std::vector<Track> tracks = read.get();
    ASSERT_EQ(tracks.size(), record.songIDs.size());
    for (std::size_t i = 0; i < tracks.size(); ++i) {
        EXPECT_EQ(tracks[i].id.rawValue, record.songIDs[i]);
        EXPECT_EQ(tracks[i].id.origin, ResourceOrigin::library);
        const auto song = demo.librarySong(record.songIDs[i]);
        EXPECT_EQ(tracks[i].title, song->title);
        EXPECT_EQ(tracks[i].catalogID.has_value(), song->catalogID.has_value()) << i;
    }
    EXPECT_EQ(askedFor("/v1/me/library/playlists/" + record.id + "/tracks"), 2u);

    // The page detail, directly and through the detail read, answered from memory.
    const std::size_t asked = requestCount();
    // Both ways to the detail must give the same value, and both must build it from the songs
    // already in memory, since the request count may not move.
    for (const bool throughDetail : {false, true}) {
        auto detail = detailOf(playlist, throughDetail);
        ASSERT_EQ(failureOf(detail), "none");
        CatalogDetail expected;
        expected.resource = playlist;
        expected.tracks = tracks;
        expected.trackCount = std::int64_t(tracks.size());
        EXPECT_EQ(detail.get(), expected);
    }
    EXPECT_EQ(requestCount(), asked);
}

// The missing source is enough to refuse the read, so it fails before any request is sent.
TEST_F(PlaylistReadsTest, APlaylistFromTheMusicKitListHasNoWebSongs) {
    const MusicResource playlist = nativePlaylist(1);
    EXPECT_EQ(failureOf(tracksOf(playlist)), "resourceUnavailable");
    EXPECT_EQ(failureOf(detailOf(playlist)), "resourceUnavailable");
    EXPECT_EQ(requestCount(), 0u);
}

TEST_F(PlaylistReadsTest, AWebFailureFallsBackDuringAnImportOnlyAndIsNotRemembered) {
    const auto refuse = [this] {
        client.failures.push_back(std::make_exception_ptr(MusicDataRequestError(403, 40300, "Forbidden", std::nullopt)));
    };
    refuse();
    // Outside an import the refusal reaches the caller as it is, and the MusicKit list is not
    // tried.
    EXPECT_EQ(failureOf(accountPlaylists()), "refused 403");
    EXPECT_EQ(loggedCount(fallbackLine), 0u);

    onUpdate = [&](const LibraryImportUpdate& update) {
        // Waits for the first playlists update, with count 0 and no arrivals, so the refusal hits
        // the playlists read and not an earlier stage. The last two conditions keep a second
        // refusal from being queued while one is waiting or after the fallback was logged.
        if (update.stage == LibraryImportStage::playlists && update.count == 0 && update.arrivals.empty() &&
            client.failures.empty() && loggedCount(fallbackLine) == 0) {
            refuse();
        }
    };
    auto import = startImport();
    drive(import);
    ASSERT_EQ(failureOf(import), "none");
    const auto& resources = import.get().resources;
    const std::size_t playlists = demo.libraryPlaylists.size();
    for (std::size_t i = 0; i < playlists; ++i) {
        // The playlists stand at the end of the import's resources. With ten resources and three
        // playlists, for example, they would be at 7, 8 and 9.
        const MusicResource& resource = resources[resources.size() - playlists + i];
        EXPECT_EQ(resource.id.rawValue, demo.libraryPlaylists[i].id);
        // An entry without a source came from the MusicKit list, so this shows that the fallback
        // supplied the playlists.
        EXPECT_FALSE(resource.playlistSource);
    }
    EXPECT_EQ(loggedCount(fallbackLine), 1u);
    EXPECT_EQ(loggedCount("phase=playlists.web"), 1u);
    EXPECT_EQ(loggedCount("Import failed"), 0u);
    EXPECT_EQ(updates.back(), (LibraryImportUpdate{LibraryImportStage::playlists, std::int64_t(playlists), std::nullopt, {}}));

    // The next read asks the web again.
    auto next = accountPlaylists();
    // Neither the failure nor the fallback's list was kept as the account playlists, so this read
    // gets entries with the web source.
    ASSERT_EQ(failureOf(next), "none");
    EXPECT_EQ(next.get().front().playlistSource, LibraryPlaylistSource::appleMusicAPI);
}

TEST_F(PlaylistReadsTest, ACancelledWebReadEndsTheImportWithoutTheMusicKitList) {
    struct Case {
        const char* name;
        bool switchesImportOff;  // else the import itself is cancelled
    };
    for (const Case c : {Case{"import switched off", true}, Case{"import cancelled", false}}) {
        SCOPED_TRACE(c.name);
        // Drops what the pass before may have left in the caches, so that each import has to ask
        // the web for its playlists.
        service->invalidate();
        updates.clear();
        onUpdate = [this](const LibraryImportUpdate& update) {
            // Holding starts with the playlists stage, so the earlier stages run freely and the
            // one held request is the web read of the playlists.
            if (update.stage == LibraryImportStage::playlists && update.count == 0) client.holding = true;
        };
        auto import = startImport();
        drive(import, [this] { return client.heldCount() > 0; });
        ASSERT_EQ(client.heldCount(), 1u);
        const std::size_t askedBefore = requestCount();
        const std::size_t updatesBefore = updates.size();
        if (c.switchesImportOff) {
            // Cancels just the playlists read inside the import, while the other case cancels the
            // task around it. The first is the harder one: the import sees a failed read and must
            // tell cancellation from a failure that calls for the fallback.
            service->pending().cancelAccountPlaylistReads();
        } else {
            import.cancel();
        }
        // With holding off, a request made by mistake after the cancellation would go through and
        // show up in the count below.
        client.holding = false;
        client.release();
        drive(import);
        EXPECT_EQ(failureOf(import), "cancelled");
        EXPECT_EQ(loggedCount(fallbackLine), 0u);
        EXPECT_EQ(loggedCount("Import failed"), 0u);
        EXPECT_EQ(requestCount(), askedBefore);
        // The cancelled import must also stay silent: no update may follow, or a listener would
        // take the playlists stage to be still moving.
        EXPECT_EQ(updates.size(), updatesBefore);
    }
}

}  // namespace
}  // namespace playlist_reads_test
}  // namespace lorvane::testing
