// The library import read over the demo catalog (MusicKit form and web pages, merged), and the
// artist-credit identification it runs: adoption, paced lookups, refusals and cancellation.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "CatalogFixture.h"
#include "Lorvane/access/AppleLibraryPageGateway.h"
#include "Lorvane/catalog/NativeLibraryArtistCredits.h"
#include "LorvaneAsync/ManualBackgroundWork.h"

namespace lorvane::testing {
namespace import_read_test {
namespace {

using namespace std::chrono_literals;
namespace Credits = NativeLibraryArtistCredits;

// The defaults give a usable credit: catalog origin, a plain identifier and a title that is not
// blank. The rule cases below spoil one of these at a time.
MusicResource credit(std::string raw, std::string title = "Artist", ResourceOrigin origin = ResourceOrigin::catalog) {
    MusicResource resource;
    resource.id = ResourceID{std::move(raw), ResourceKind::artist, origin};
    resource.title = std::move(title);
    return resource;
}

// Missing credits and an empty list of credits are different inputs, which is why the parameter is
// an optional vector. The catalog id stays unset, and tests that need one add it afterwards.
Track librarySong(std::string raw, std::optional<std::vector<MusicResource>> credits = std::nullopt,
                  std::optional<Date> checkedAt = std::nullopt) {
    Track::Parts parts;
    parts.id = ResourceID{std::move(raw), ResourceKind::song, ResourceOrigin::library};
    parts.title = "Song";
    parts.creditedArtists = std::move(credits);
    parts.libraryArtistCreditsCheckedAt = checkedAt;
    return Track(std::move(parts));
}

// Records what the import and the identification report while they run. Tests can also step in
// through onUpdate, which is called in the middle of the import and so can queue a failure or
// cancel at a chosen stage.
class ImportReadTest : public ::testing::Test, public CatalogFixture {
protected:
    // Runs the task, moving the traffic clock a second at a time while it waits for its turns.
    template <class T>
    void drive(const async::TaskHandle<T>& handle, int seconds = 3600) {
        // The executor is drained before each step of the clock, so that work has reached its wait
        // before time moves. The limit, 3600 steps or one hour of traffic time by default, ends
        // the loop for a task that never finishes.
        for (int i = 0; i < seconds && !handle.isFinished(); ++i) {
            executor.runUntilIdle();
            if (!handle.isFinished()) trafficClock.advance(1s);
        }
        // When the loop stops at its limit, the last advance may just have woken something, and
        // this drain lets it run.
        executor.runUntilIdle();
    }
    async::TaskHandle<CatalogResults> startImport(std::vector<Track> previous = {}) {
        return start([this, previous]() -> async::Task<CatalogResults> {
            // The callback is a local of the coroutine, so it lives in the coroutine's frame for
            // as long as the import is awaited.
            MusicCatalogService::ImportProgress progress = [this](const LibraryImportUpdate& update) {
                // The update is stored before the hook runs, so a hook that cancels or queues a
                // failure leaves the update that triggered it on record.
                updates.push_back(update);
                if (onUpdate) onUpdate(update);
            };
            co_return co_await service->importLibrary(previous, progress);
        });
    }
    // Calls the identification directly, without reading songs first, so requests counted in these
    // tests come from the artist lookups alone.
    async::TaskHandle<std::vector<Track>> startIdentify(std::vector<Track> tracks) {
        return start([this, tracks]() -> async::Task<std::vector<Track>> {
            Credits::Report report = [this](std::int64_t done, std::int64_t total) { reports.emplace_back(done, total); };
            Credits::ArtistNames names = [this](const std::vector<std::string>& read) {
                artistNames.insert(artistNames.end(), read.begin(), read.end());
            };
            co_return co_await Credits::identify(tracks, report, names, {}, *service);
        });
    }
    bool logged(std::string_view text) const {
        const auto lines = sink->messages();
        return std::any_of(lines.begin(), lines.end(), [text](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::vector<LibraryImportUpdate> updates;
    // May stay empty; the progress callback checks it before calling.
    std::function<void(const LibraryImportUpdate&)> onUpdate;
    std::vector<std::pair<std::int64_t, std::int64_t>> reports;
    std::vector<std::string> artistNames;
};

TEST_F(ImportReadTest, TheDemoLibraryArrivesWholeWithCreditedArtists) {
    service->webSongImport = AppleLibraryPageGateway::makeSongImport(client, account, traffic);
    auto handle = startImport();
    drive(handle);
    ASSERT_EQ(failureOf(handle), "none");
    const CatalogResults result = handle.get();

    ASSERT_EQ(result.tracks.size(), demo.librarySongs.size());
    for (const auto& track : result.tracks) {
        const auto record = demo.librarySong(track.id.rawValue);
        ASSERT_TRUE(record) << track.id.rawValue;
        // Songs without a catalog id also have to carry a check date, because a song left without
        // one would count as unchecked in the next run. Their artists cannot be compared with a
        // catalog record, so the loop goes on to the next song there.
        ASSERT_TRUE(track.libraryArtistCreditsCheckedAt) << track.id.rawValue;
        if (!record->catalogID) continue;
        ASSERT_TRUE(track.creditedArtists && !track.creditedArtists->empty()) << track.id.rawValue;
        EXPECT_EQ(track.creditedArtists->front().id.rawValue, demo.song(*record->catalogID)->artistID);
    }

    // Albums in library order, then the credited artists, then the playlists.
    const std::size_t albums = demo.libraryAlbums.size(), playlists = demo.libraryPlaylists.size();
    // Strictly greater means at least one artist lies between the albums and the playlists;
    // without this the loop over the artists could pass by checking nothing. With 4 albums, 2
    // playlists and 10 resources, indices 4 to 7 must be artists.
    ASSERT_GT(result.resources.size(), albums + playlists);
    for (std::size_t i = 0; i < albums; ++i) EXPECT_EQ(result.resources[i].id.rawValue, demo.libraryAlbums[i].id);
    for (std::size_t i = albums; i < result.resources.size() - playlists; ++i) {
        EXPECT_EQ(result.resources[i].id.kind, ResourceKind::artist);
    }
    for (std::size_t i = 0; i < playlists; ++i) {
        EXPECT_EQ(result.resources[result.resources.size() - playlists + i].id.rawValue, demo.libraryPlaylists[i].id);
    }
    EXPECT_FALSE(result.hasMore);
    // CatalogResults is shared with other reads, so the parts that belong to those must stay unset
    // here.
    EXPECT_FALSE(result.detail || result.attributions || result.explore || result.suggestions || result.curatorAlbumPage);

    ASSERT_FALSE(updates.empty());
    // The first update comes before any song is counted: count 0, no total and no arrivals. The
    // last carries the number of playlists, still without a total, whereas the identification
    // stage does report one.
    EXPECT_EQ(updates.front(), (LibraryImportUpdate{LibraryImportStage::songs, 0, std::nullopt, {}}));
    EXPECT_EQ(updates.back(), (LibraryImportUpdate{LibraryImportStage::playlists, std::int64_t(playlists), std::nullopt, {}}));
    for (const auto& update : updates) EXPECT_LE(update.arrivals.size(), 6u);
    EXPECT_TRUE(std::any_of(updates.begin(), updates.end(), [](const auto& u) {
        return u.stage == LibraryImportStage::identifyingArtists && u.total.has_value();
    }));
    EXPECT_FALSE(logged("Import failed"));
    // The import leaves no entry in the service's cache.
    EXPECT_TRUE(service->cache().empty());
}

// The read keeps a library the size of the one it replaces in one list, and starts further lists
// when it finds more: the songs come back in library order, each once, either way.
TEST_F(ImportReadTest, TheSongsComeBackInLibraryOrderWhateverTheSizeOfTheLibraryReplaced) {
    demo.growLibrary(250);
    const std::size_t songs = demo.librarySongCount();
    ASSERT_GT(songs, 200u);
    // With 250 songs the replaced libraries have 0, 126 and 290 songs: none, just over half, and
    // more than are there now.
    for (const std::size_t previousSongs : {std::size_t{0}, songs / 2 + 1, songs + 40}) {
        SCOPED_TRACE(previousSongs);
        std::vector<Track> previous;
        for (std::size_t n = 0; n < previousSongs; ++n) {
            // Past the end of the current library the stored songs get ids that no longer exist.
            // They must not come back in the result, which the size check below would show.
            previous.push_back(librarySong(n < songs ? demo.librarySongAt(n).id : "i.gone" + std::to_string(n)));
        }
        auto handle = startImport(previous);
        drive(handle);
        ASSERT_EQ(failureOf(handle), "none");
        const CatalogResults result = handle.get();
        ASSERT_EQ(result.tracks.size(), songs);
        for (std::size_t n = 0; n < songs; ++n) ASSERT_EQ(result.tracks[n].id.rawValue, demo.librarySongAt(n).id) << n;
    }
}

TEST_F(ImportReadTest, WithoutAccessNothingIsReadOrReported) {
    account.status = platform::MusicAuthorizationStatus::denied;
    // Access is checked before the first update and the first request, so a refused import leaves
    // no trace in either.
    auto handle = startImport();
    drive(handle);
    EXPECT_EQ(failureOf(handle), "authorizationRequired");
    EXPECT_TRUE(updates.empty());
    EXPECT_EQ(requestCount(), 0u);
}

TEST_F(ImportReadTest, AFailedAlbumReadFailsTheImportLoudlyAndACancelledOneQuietly) {
    // The failure is queued when the albums stage reports its start with count 0. Queued any
    // earlier, it would be used up by a song request and the import would fail in another phase.
    onUpdate = [this](const LibraryImportUpdate& update) {
        if (update.stage == LibraryImportStage::albums && update.count == 0) {
            client.failures.push_back(std::make_exception_ptr(MusicDataRequestError(404, 40400, "Not Found", std::nullopt)));
        }
    };
    auto failed = startImport();
    drive(failed);
    EXPECT_EQ(failureOf(failed), "refused 404");
    EXPECT_TRUE(logged("Import failed: phase=albums"));

    const std::size_t linesBefore = sink->messages().size();
    updates.clear();
    // The hook is needed before the handle exists, so it reaches the handle through a pointer that
    // is filled in after the start. Until then the null check makes it do nothing.
    async::TaskHandle<CatalogResults>* running = nullptr;
    onUpdate = [&running](const LibraryImportUpdate& update) {
        if (update.stage == LibraryImportStage::albums && update.count == 0 && running) running->cancel();
    };
    auto cancelled = startImport();
    running = &cancelled;
    drive(cancelled);
    EXPECT_EQ(failureOf(cancelled), "cancelled");
    // An unchanged number of log lines shows that a cancellation is not logged as a failure. The
    // updates were cleared before this run, so the check for the artists stage sees this run
    // alone.
    EXPECT_EQ(sink->messages().size(), linesBefore);
    EXPECT_FALSE(std::any_of(updates.begin(), updates.end(), [](const auto& u) { return u.stage == LibraryImportStage::artists; }));
}

TEST_F(ImportReadTest, ALibraryWhosePagesArriveAtOnceIsReadOnePagePerTurnSoAQuitBetweenThemEndsIt) {
    // The demo's import: unpaced traffic, every page answered in the turn it is asked for.
    traffic.setPaced(false);
    // The library has to span more than one page, or there would be nothing left to read when the
    // quit arrives.
    demo.growLibrary(1000);
    service->webSongImport = AppleLibraryPageGateway::makeSongImport(client, account, traffic);
    auto handle = startImport();
    // Runs a single turn instead of draining the executor. Since the pages are answered at once, a
    // read that did not give up its turn between pages would run through the whole library here
    // and leave no moment to cancel.
    ASSERT_TRUE(executor.runOne());
    EXPECT_EQ(requestCount(), 1u) << "one turn reads one page";
    EXPECT_FALSE(handle.isFinished());
    // A quit handled between two turns.
    handle.cancel();
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(handle), "cancelled");
    EXPECT_EQ(requestCount(), 1u);
}

// Each page's songs are completed from the previous library as the page arrives: identity and
// credits a song lacks come from its stored copy, a stored id given twice folds into the first.
TEST_F(ImportReadTest, EveryPagesSongsAreCompletedFromThePreviousLibrary) {
    demo.growLibrary(250);
    const std::vector<MusicResource> stored{credit("777", "Stored")};
    // A check date of now keeps these songs out of the artist lookups, which leave a song alone
    // for 7 days. The stored credits therefore stay as they are instead of being replaced by a
    // fresh read.
    const Date checked = wallClock.now();
    auto withCatalogID = [](Track track, std::string raw) {
        track.catalogID = ResourceID{std::move(raw), ResourceKind::song, ResourceOrigin::catalog};
        return track;
    };
    // One song on each page: the first, the second and the last.
    const std::string first = demo.librarySongAt(0).id, second = demo.librarySongAt(150).id, last = demo.librarySongAt(249).id;
    // The second song is stored twice, first without a catalog id and then with "456". Folding
    // keeps the first copy and fills its gap from the later one, so the import must return "456".
    auto handle = startImport({withCatalogID(librarySong(first, stored, checked), "123"), librarySong(second),
                               withCatalogID(librarySong(second), "456"), librarySong(last, stored, checked)});
    drive(handle);
    ASSERT_EQ(failureOf(handle), "none");
    const auto& tracks = handle.get().tracks;
    ASSERT_EQ(tracks.size(), 250u);
    const auto find = [&tracks](const std::string& raw) {
        return *std::find_if(tracks.begin(), tracks.end(), [&raw](const Track& t) { return t.id.rawValue == raw; });
    };
    EXPECT_EQ(find(first).catalogID->rawValue, "123");
    EXPECT_EQ(find(first).creditedArtists, stored);
    EXPECT_EQ(find(second).catalogID->rawValue, "456");
    EXPECT_EQ(find(last).creditedArtists, stored);
    // Driving the import moves the traffic clock and not the wall clock, so now() still equals the
    // date stored with the song.
    EXPECT_EQ(find(last).libraryArtistCreditsCheckedAt, wallClock.now());
}

// The previous library's lookup, the merge of the two song reads (with the look for songs to
// identify) and the artist list are background work, in that order: the import waits for each
// and answers what the work in place answers; a quit while the merge or the artist list runs ends
// the import there, asking nothing more.
TEST_F(ImportReadTest, TheWholeLibraryStepsAreBackgroundWorkThatAQuitOutlives) {
    service->webSongImport = AppleLibraryPageGateway::makeSongImport(client, account, traffic);
    // This run without a background worker gives the tracks and resources that the run with one,
    // when nobody quits, has to match.
    auto inPlace = startImport();
    drive(inPlace);
    ASSERT_EQ(failureOf(inPlace), "none");

    async::ManualBackgroundWork work;
    // 0: no quit; n: a quit while the n-th job (2: the merge, 3: the artist list) waits.
    for (const int quitAt : {0, 2, 3}) {
        SCOPED_TRACE(quitAt);
        // Each round gets a new service with the manual worker attached, so a cancelled round
        // leaves no service state to the next.
        service = std::make_unique<MusicCatalogService>(music, account, traffic, wallClock, executor, cachesDirectory,
                                                        [this] { return locale; }, artworkTrust, &work);
        service->webSongImport = AppleLibraryPageGateway::makeSongImport(client, account, traffic);
        const std::size_t before = requestCount();
        auto handle = startImport();
        // Drains the executor and steps the clock until a job waits, the import ends or 600 steps
        // are used up. It returns the number of waiting jobs, so 0 means that none came and the
        // caller's check for 1 fails.
        const auto nextJob = [&] {
            for (int i = 0; i < 600 && work.waitingCount() == 0 && !handle.isFinished(); ++i) {
                executor.runUntilIdle();
                if (work.waitingCount() == 0) trafficClock.advance(1s);
            }
            return work.waitingCount();
        };
        // First the previous library's lookup, before any page is asked for.
        ASSERT_EQ(nextJob(), 1u);
        EXPECT_EQ(requestCount(), before);
        EXPECT_EQ(work.runWaiting(), 1u);
        std::size_t asked = 0;
        for (int job = 2; job <= 3; ++job) {
            ASSERT_EQ(nextJob(), 1u) << job;
            EXPECT_FALSE(handle.isFinished());
            // Counted before the quit, because this is the number that must still hold at the end.
            // For quitAt 3 the merge runs normally in the first pass, then the quit comes while
            // the artist list waits.
            asked = requestCount();
            if (quitAt == job) handle.cancel();
            // The job is run even after the quit: work already handed over still completes, and
            // the import ends as cancelled once it is back, without queueing another job.
            EXPECT_EQ(work.runWaiting(), 1u);
            if (quitAt == job) break;
        }
        drive(handle);
        EXPECT_EQ(work.waitingCount(), 0u);
        if (quitAt != 0) {
            EXPECT_EQ(failureOf(handle), "cancelled");
            EXPECT_EQ(requestCount(), asked);
        } else {
            ASSERT_EQ(failureOf(handle), "none");
            EXPECT_EQ(handle.get().tracks, inPlace.get().tracks);
            EXPECT_EQ(handle.get().resources, inPlace.get().resources);
        }
    }
}

TEST_F(ImportReadTest, SongsSharedByBothReadsCountOnceAndKeepTheirNativePlace) {
    service->webSongImport = AppleLibraryPageGateway::makeSongImport(client, account, traffic);
    auto handle = startImport();
    drive(handle);
    ASSERT_EQ(failureOf(handle), "none");
    // The highest song count reported shows whether shared songs are counted twice: for 40 songs
    // delivered by both reads it must peak at 40, not at 80.
    std::int64_t largestSongCount = 0;
    for (const auto& update : updates) {
        if (update.stage == LibraryImportStage::songs) largestSongCount = std::max(largestSongCount, update.count);
    }
    EXPECT_EQ(largestSongCount, std::int64_t(demo.librarySongs.size()));
    const auto& tracks = handle.get().tracks;
    for (std::size_t i = 0; i < tracks.size(); ++i) EXPECT_EQ(tracks[i].id.rawValue, demo.librarySongs[i].id);
}

TEST(ArtistCreditRulesTest, WhichSongsAreLookedUpAndWhichCreditsAreUsable) {
    const Date now(1000000000);
    const std::vector<MusicResource> good{credit("1", "One"), credit("2", "Two")};
    Track catalogSong = librarySong("1");
    catalogSong.id.origin = ResourceOrigin::catalog;
    struct Case {
        const char* name;
        Track track;
        bool pending;
    };
    // A check lasts 7 days, or 604800 seconds. Adding 3600 gives an age of 6 days 23 hours, which
    // is not yet due; an age of exactly 604800 is due even with good credits. Among unchecked
    // songs, one unusable credit is enough to make the whole song pending, as the list with "One"
    // and a blank title shows. An overlong id or a catalog origin rules a song out.
    const Case cases[] = {
        {"checked 6 days 23 hours ago", librarySong("i.1", std::nullopt, now.addingTimeInterval(-604800 + 3600)), false},
        {"checked exactly 7 days ago", librarySong("i.1", good, now.addingTimeInterval(-604800)), true},
        {"unchecked with usable credits", librarySong("i.1", good), false},
        {"unchecked with an untitled credit", librarySong("i.1", std::vector{credit("1", "One"), credit("2", "  ")}), true},
        {"unchecked with a library credit", librarySong("i.1", std::vector{credit("1", "One", ResourceOrigin::library)}), true},
        {"unchecked with a spaced identifier", librarySong("i.1", std::vector{credit("1 2", "One")}), true},
        {"unchecked with no credits", librarySong("i.1", std::vector<MusicResource>{}), true},
        {"a library song with a 257-character id", librarySong(std::string(257, 'a')), false},
        {"a catalog song", catalogSong, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Credits::pendingIndices({c.track}, now).size(), c.pending ? 1u : 0u) << c.name;
    }
    // Repeated identifiers fold into the first, so artist "1" keeps the title "One" and the later
    // "Again" is dropped.
    const auto deduplicated = Credits::usableCredits(std::vector{credit("1", "One"), credit("1", "Again"), credit("2", "Two")});
    ASSERT_TRUE(deduplicated);
    EXPECT_EQ(deduplicated->size(), 2u);
    EXPECT_EQ(deduplicated->front().title, "One");
    EXPECT_FALSE(Credits::usableCredits(std::nullopt));
}

TEST_F(ImportReadTest, UsableCreditsAreAdoptedAndAnEmptyListAsksNothing) {
    const std::vector<MusicResource> good{credit("1", "One")};
    auto handle = startIdentify({librarySong("i.x", good)});
    drive(handle);
    ASSERT_EQ(failureOf(handle), "none");
    // Adoption means that usable credits without a date are simply stamped as checked now. No song
    // is left to look up, which the single report of 0 out of 0 reflects.
    EXPECT_EQ(handle.get().front().libraryArtistCreditsCheckedAt, wallClock.now());
    EXPECT_EQ(requestCount(), 0u);
    EXPECT_EQ(reports, (std::vector<std::pair<std::int64_t, std::int64_t>>{{0, 0}}));
}

TEST_F(ImportReadTest, RefusedLookupsBackOffThenGiveUpWithoutAsking) {
    // Three songs use up their repeats; the fourth is skipped without a request.
    for (int i = 0; i < 12; ++i) {
        client.failures.push_back(std::make_exception_ptr(MusicDataRequestError(503, 0, "Unavailable", std::nullopt)));
    }
    const std::vector<MusicResource> had{credit("7", "Seven")};
    // The fourth song's credit has an empty title, so it is unusable and the song joins the
    // lookups, yet it still counts as having had credits. That is what separates it from the first
    // three when the run gives up.
    auto handle = startIdentify({librarySong(demo.librarySongs[0].id), librarySong(demo.librarySongs[1].id),
                                 librarySong(demo.librarySongs[2].id),
                                 librarySong(demo.librarySongs[3].id, std::vector{credit("7", "")})});
    drive(handle);
    ASSERT_EQ(failureOf(handle), "none");
    EXPECT_EQ(requestCount(), 12u);
    const auto tracks = handle.get();
    // Songs without earlier credits stay unchecked, and that alone makes them due in the next run.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_FALSE(tracks[i].libraryArtistCreditsCheckedAt);
    // A song that had credits is marked due at once, so the next run asks again.
    ASSERT_TRUE(tracks[3].libraryArtistCreditsCheckedAt);
    // A date before the reference date is far more than 7 days old, so the song counts as due
    // whatever the current time.
    EXPECT_LT(tracks[3].libraryArtistCreditsCheckedAt->timeIntervalSinceReferenceDate(), 0);
    // Refused and skipped songs still count as done, so progress reaches its total even when no
    // lookup succeeded.
    EXPECT_EQ(reports.back(), (std::pair<std::int64_t, std::int64_t>{4, 4}));
    EXPECT_TRUE(logged("Artist lookups failed: count=4 of 4"));
}

TEST_F(ImportReadTest, ASongsArtistsAreReadOnceEachWithTheirNames) {
    // This song needs a catalog id, as the expected artist is found through its catalog record.
    const auto& record = demo.librarySongs[0];
    auto handle = startIdentify({librarySong(record.id)});
    drive(handle);
    ASSERT_EQ(failureOf(handle), "none");
    const Track identified = handle.get().front();
    ASSERT_TRUE(identified.creditedArtists);
    ASSERT_EQ(identified.creditedArtists->size(), 1u);
    EXPECT_EQ(identified.creditedArtists->front().id.rawValue, demo.song(*record.catalogID)->artistID);
    EXPECT_EQ(artistNames, std::vector<std::string>{demo.artist(demo.song(*record.catalogID)->artistID)->name});
    EXPECT_EQ(identified.libraryArtistCreditsCheckedAt, wallClock.now());
}

TEST_F(ImportReadTest, CancellingStopsEveryLookupOfALargeLibraryAtOnce) {
    std::vector<Track> tracks;
    // The ids repeat in a cycle to fill 5000 places from the small demo library; the test needs a
    // long queue of lookups, not different songs.
    for (int i = 0; i < 5000; ++i) tracks.push_back(librarySong(demo.librarySongs[std::size_t(i) % demo.librarySongs.size()].id));
    auto handle = startIdentify(tracks);
    // Ten steps of 400 ms are 4 seconds of traffic time, enough to start some lookups while most
    // of the 5000 still wait for their turn.
    for (int i = 0; i < 10; ++i) {
        executor.runUntilIdle();
        trafficClock.advance(400ms);
    }
    executor.runUntilIdle();
    const std::size_t started = requestCount();
    ASSERT_GT(started, 0u);
    handle.cancel();
    // Ten more minutes of traffic time give any lookup still waiting for its turn the chance to
    // show itself as an extra request.
    for (int i = 0; i < 600; ++i) {
        executor.runUntilIdle();
        trafficClock.advance(1s);
    }
    executor.runUntilIdle();
    EXPECT_EQ(failureOf(handle), "cancelled");
    EXPECT_EQ(requestCount(), started);
    EXPECT_FALSE(logged("Artist lookups failed"));
    EXPECT_LT(reports.back().first, 5000);
}

TEST_F(ImportReadTest, AnInvalidationDuringTheLookupsVoidsTheRun) {
    auto handle = startIdentify({librarySong(demo.librarySongs[0].id), librarySong(demo.librarySongs[1].id)});
    // Lets the run get going first, so that the invalidation falls in the middle of it. The handle
    // itself is never cancelled here: the run ends as cancelled because the state it was started
    // for is gone.
    executor.runUntilIdle();
    service->invalidate();
    drive(handle);
    EXPECT_EQ(failureOf(handle), "cancelled");
}

}  // namespace
}  // namespace import_read_test
}  // namespace lorvane::testing
