// Test doubles of the services the page model reads through, and a fixture that builds the
// navigation model on the manual executor and clocks. Reads wait on the manual clock, so a
// test decides when each answer arrives.
#pragma once

#include <chrono>
#include <exception>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Lorvane/navigation/Navigation.h"
#include "Lorvane/navigation/NavigationCatalog.h"
#include "Lorvane/navigation/NavigationLibrary.h"
#include "Lorvane/navigation/NavigationPlayback.h"
#include "Lorvane/navigation/NavigationSearch.h"
#include "Lorvane/navigation/NavigationUserData.h"
#include "Lorvane/navigation/SearchAttribution.h"
#include "Lorvane/navigation/SearchExplore.h"
#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/foundation/WallClock.h"

namespace lorvane::testing {

using namespace std::chrono_literals;

// The one error the doubles throw on purpose. It is used for reads told to fail and for a detail
// no test has prepared.
struct ReadFailure : std::runtime_error {
    ReadFailure() : std::runtime_error("read failed") {}
};

// The defaults suit songs. The helpers below never pass an origin, so whatever they build belongs
// to the catalog.
inline ResourceID id(std::string raw, ResourceKind kind = ResourceKind::song,
                     ResourceOrigin origin = ResourceOrigin::catalog) {
    return ResourceID{std::move(raw), kind, origin};
}

// An empty title falls back to the raw identifier, so song("x") sorts and filters as "x". The
// default album takes part in filtering too: a filter such as "al" matches "Album" in every song
// made without its own.
inline Track song(std::string raw, std::string title = "", std::string artist = "Artist", std::string album = "Album",
                  std::optional<std::int64_t> disc = std::nullopt) {
    Track::Parts parts{};
    // The raw text is copied here rather than moved, because the title may still need it on the
    // next line.
    parts.id = id(raw);
    parts.title = title.empty() ? raw : title;
    parts.artist = std::move(artist);
    parts.album = std::move(album);
    parts.discNumber = disc;
    return Track(std::move(parts));
}

// The title falls back to the identifier as it does for songs, but the subtitle stays empty unless
// given.
inline MusicResource resource(std::string raw, ResourceKind kind, std::string title = "",
                              std::string subtitle = "") {
    MusicResource result{};
    result.id = id(raw, kind);
    result.title = title.empty() ? raw : title;
    result.subtitle = std::move(subtitle);
    return result;
}

inline CatalogResults cards(std::vector<MusicResource> resources, bool hasMore = false) {
    CatalogResults results;
    results.resources = std::move(resources);
    results.hasMore = hasMore;
    return results;
}

// Without a last argument the song is not resting. The field before it is always left empty.
inline TrackPreference preference(Track track, TrackAffinity affinity, Date updated,
                                  std::optional<Date> restingUntil = std::nullopt) {
    return TrackPreference{std::move(track), affinity, updated, std::nullopt, restingUntil};
}

// Reads note the request first, then wait on the clock, and only then look at the failure flags
// and the prepared answers. A test can therefore start a read, change its outcome while it is
// pending, and advance the clock to see the result.
class FakeCatalog final : public NavigationCatalog {
public:
    explicit FakeCatalog(async::ContinuousClock& clock) : clock_(clock) {}

    // Saved answers come back at once, with no wait and no entry in the logs, so a test can show
    // one before the matching read has finished.
    std::optional<SavedAnswer<CatalogDetail>> savedDetail(const MusicResource& resource) override {
        const auto found = savedDetails.find(resource.id.rawValue);
        if (found == savedDetails.end()) return std::nullopt;
        return found->second;
    }
    // The resource is taken by value because the coroutine uses it beyond the caller's statement.
    // A detail that was never prepared fails like a broken read, unlike search, which answers with
    // an empty result.
    async::Task<CatalogDetail> detail(MusicResource resource) override {
        detailReads.push_back(resource.id.rawValue);
        co_await clock_.sleep(readDelay);
        if (failReads) throw ReadFailure();
        const auto found = details.find(resource.id.rawValue);
        if (found == details.end()) throw ReadFailure();
        co_return found->second;
    }
    // Only the key "home" has a saved answer. The date is ignored, so a prepared answer never
    // grows too old here.
    std::optional<SavedAnswer<CatalogResults>> savedAnswer(const std::string& readKey, Date) override {
        if (readKey == "home") return savedHome;
        return std::nullopt;
    }
    async::Task<CatalogResults> home() override {
        ++homeReads;
        co_await clock_.sleep(readDelay);
        if (failReads) throw ReadFailure();
        co_return homeAnswer;
    }
    // The offset alone selects the page, whatever the artist or section. An offset with no
    // prepared page throws std::out_of_range from at(), not ReadFailure.
    async::Task<CatalogResults> artistSection(MusicResource, ArtistCatalogSectionKind, std::int64_t offset) override {
        sectionOffsets.push_back(offset);
        co_await clock_.sleep(readDelay);
        if (failReads) throw ReadFailure();
        co_return sectionPages.at(offset);
    }
    // Warming finishes without touching the clock and has its own failure flag, so it can fail
    // while ordinary reads go on working.
    async::Task<void> warmSong(Track track) override {
        warmed.push_back(track.id.rawValue);
        if (failWarming) throw ReadFailure();
        co_return;
    }
    async::Task<CatalogResults> search(std::string term, std::int64_t offset) override {
        // Log and answers share one key made of term and offset: the first page of "blue" is
        // "blue@0". Answers must be stored under that form, or the search returns an empty result.
        searches.push_back(term + "@" + std::to_string(offset));
        co_await clock_.sleep(readDelay);
        if (failReads) throw ReadFailure();
        co_return searchAnswers[term + "@" + std::to_string(offset)];
    }
    // Keyed by the bare term, without the offset that searchAnswers uses.
    std::optional<SavedAnswer<CatalogResults>> savedSearch(const std::string& term) override {
        const auto found = savedSearches.find(term);
        if (found == savedSearches.end()) return std::nullopt;
        return found->second;
    }
    async::Task<std::vector<CatalogSearchSuggestion>> suggestions(std::string term) override {
        suggestionReads.push_back(term);
        co_await clock_.sleep(readDelay);
        if (failReads) throw ReadFailure();
        // A term without prepared suggestions yields an empty list and gains an empty entry in the
        // map.
        co_return suggestionAnswers[term];
    }
    // The call is only counted. A suggestion read already waiting on the clock still runs to its
    // end.
    void cancelSuggestionReads() override { ++suggestionCancels; }

    // Read when a wait begins, so a change affects later reads and leaves pending ones as they
    // are.
    std::chrono::milliseconds readDelay = 1s;
    bool failReads = false;
    bool failWarming = false;
    std::map<std::string, CatalogDetail> details;
    std::map<std::string, SavedAnswer<CatalogDetail>> savedDetails;
    std::optional<SavedAnswer<CatalogResults>> savedHome;
    CatalogResults homeAnswer;
    std::map<std::int64_t, CatalogResults> sectionPages;
    std::map<std::string, CatalogResults> searchAnswers;
    std::map<std::string, SavedAnswer<CatalogResults>> savedSearches;
    std::map<std::string, std::vector<CatalogSearchSuggestion>> suggestionAnswers;

    std::vector<std::string> detailReads;
    int homeReads = 0;
    std::vector<std::int64_t> sectionOffsets;
    std::vector<std::string> warmed;
    std::vector<std::string> searches;
    std::vector<std::string> suggestionReads;
    int suggestionCancels = 0;

private:
    async::ContinuousClock& clock_;
};

// The snapshot is handed out by reference, so a change to snapshotValue shows at the next look and
// nobody is told of it. Tests that need the caches to know call advanceRevisions themselves.
class FakeUserData final : public NavigationUserData {
public:
    const UserSnapshot& snapshot() const override { return snapshotValue; }
    bool importLibrary() const override { return importLibraryValue; }
    bool settingsLoaded() const override { return settingsLoadedValue; }
    bool importWelcomeDismissed() const override { return welcomeDismissed; }
    bool listeningHistoryNoticeDismissed() const override { return historyNoticeDismissed; }

    UserSnapshot snapshotValue;
    bool importLibraryValue = true;
    bool settingsLoadedValue = true;
    bool welcomeDismissed = false;
    bool historyNoticeDismissed = false;
};

// Both kinds of refresh go into one log, so a test can check their order as well as their number.
// They complete without waiting on the clock.
class FakeLibrary final : public NavigationLibrary {
public:
    LibraryImportStatus importStatus() const override { return status; }
    bool isSyncing() const override { return syncing; }
    const LibraryArtistCredits& artistCredits() const override { return credits; }
    bool hasImportedLibrary() const override { return imported; }
    async::Task<void> refreshAccountPlaylists() override {
        refreshes.push_back("playlists");
        co_return;
    }
    async::Task<void> refreshArtistRelationships() override {
        refreshes.push_back("artists");
        co_return;
    }
    void learnPlaylistArtwork(const std::vector<MusicResource>& resources) override {
        // Identifiers are appended on every call, so artwork learned twice appears twice.
        for (const auto& resource : resources) learned.push_back(resource.id.rawValue);
    }
    MusicResource withStoredArtwork(const MusicResource& resource) const override { return resource; }

    LibraryImportStatus status;
    bool syncing = false;
    LibraryArtistCredits credits;
    bool imported = true;
    std::vector<std::string> refreshes;
    std::vector<std::string> learned;
};

// Nothing is played: each request is recorded in the list for its kind, which shows whether a
// queue was sent as ordinary, shuffled or as a station.
class FakePlayback final : public NavigationPlayback {
public:
    bool canPlay() override { return playable; }
    void explainAccess() override { ++explanations; }
    // Exclusion compares the raw identifier alone. With an empty list every track is allowed.
    bool allowsAutomaticPlayback(const Track& track) const override {
        for (const auto& excluded : excludedIDs) {
            if (track.id.rawValue == excluded) return false;
        }
        return true;
    }
    async::Task<void> playQueue(QueueState queue) override {
        queues.push_back(std::move(queue));
        co_return;
    }
    async::Task<void> playShuffled(QueueState queue) override {
        shuffledQueues.push_back(std::move(queue));
        co_return;
    }
    async::Task<void> playStation(MusicResource station) override {
        stations.push_back(station.id.rawValue);
        co_return;
    }

    bool playable = true;
    int explanations = 0;
    std::vector<std::string> excludedIDs;
    std::vector<QueueState> queues;
    std::vector<QueueState> shuffledQueues;
    std::vector<std::string> stations;
};

class FakeExplore final : public SearchExplore {
public:
    bool isExploring() const override { return exploring; }
    void setExploring(bool value) override {
        exploring = value;
        // Turning exploring off counts as a cancel, even if it was off already. The counter
        // therefore covers this path and direct calls to cancel() together.
        if (!value) ++cancels;
    }
    void cancel() override { ++cancels; }
    async::Task<void> reload() override {
        ++reloads;
        co_return;
    }

    bool exploring = false;
    int cancels = 0;
    int reloads = 0;
};

// A search the page model keeps in step with, each answer a field the test sets.
class FakeSearch final : public NavigationSearch {
public:
    void leaveSearch() override {}
    void stop() override {}
    PageSearch saveState() const override { return kept; }
    // The state passed in is dropped, so saveState() goes on returning whatever the test put in
    // kept.
    void restoreState(const PageSearch&) override {}
    bool canLoadMore() const override { return hasMore; }
    // Asking for a page leaves hasMore as it is. A test that wants the results to run out must
    // clear the flag itself.
    void loadMore() override { ++pages; }
    void retry() override { ++retries; }
    async::Task<void> reloadExplore() override {
        ++exploreReloads;
        co_return;
    }

    PageSearch kept;
    bool hasMore = false;
    int pages = 0;
    int retries = 0;
    int exploreReloads = 0;
};

// It has a delay and a failure flag of its own, so attribution can be slow or broken while the
// catalog answers normally. An empty answer means the read worked and found nothing, which differs
// from a throw.
class FakeAttribution final : public SearchAttribution {
public:
    explicit FakeAttribution(async::ContinuousClock& clock) : clock_(clock) {}
    async::Task<std::optional<SongAttribution>> attribution(Track) override {
        ++reads;
        co_await clock_.sleep(delay);
        if (fail) throw ReadFailure();
        co_return answer;
    }
    std::optional<SongAttribution> answer;
    bool fail = false;
    std::chrono::milliseconds delay = 1s;
    int reads = 0;

private:
    async::ContinuousClock& clock_;
};

// The navigation model over the doubles, authorized and outside sample mode.
class NavigationTest : public ::testing::Test {
protected:
    NavigationTest() {
        // Errors that escape a task are collected instead of lost, and the destructor turns them
        // into a test failure.
        executor.setUnhandledExceptionHandler([this](std::exception_ptr error) { unhandled.push_back(error); });
        access.setIsAuthorized(true);
        // Every error becomes the offline reason, whatever its type, so tests of failed pages need
        // not tell exceptions apart.
        navigation.page().failureReason = [](std::exception_ptr) { return PageLoad::Reason(PageLoad::Reason::offline); };
    }
    // EXPECT is used because the fatal ASSERT form cannot be used in a destructor.
    ~NavigationTest() override { EXPECT_TRUE(unhandled.empty()); }

    // Starts the task and runs what is due now; later steps come with advance().
    template <class Body>
    async::TaskHandle<void> begin(Body body) {
        auto handle = async::spawn(executor, std::move(body));
        executor.runUntilIdle();
        return handle;
    }
    // Moving the clock only makes waits due; the executor must run afterwards for the tasks to
    // continue. With the default delay of 1s, an advance of 500ms leaves a new read pending.
    void advance(std::chrono::milliseconds by) {
        clock.advance(by);
        executor.runUntilIdle();
    }
    // Runs a task to its end, moving time as far as its reads need.
    template <class Body>
    void finish(Body body) {
        auto handle = begin(std::move(body));
        // Time moves in steps of 1s, matching the default read delay, and stops as soon as the
        // task is done. The limit of 100 steps makes a task that never ends fail the test instead
        // of hanging it.
        for (int i = 0; i < 100 && !handle.isFinished(); ++i) advance(1s);
        // A failed ASSERT leaves only this function, so the test body carries on after it.
        ASSERT_TRUE(handle.isFinished());
    }

    // The order of the members matters. Each is built from those above it and destroyed before
    // them, so the model goes first and the clock and executor it refers to go last.
    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    // Separate from the clock above: advance() does not move it. Dates below 1000 lie in the past
    // for the model and later ones in the future.
    ManualWallClock wallClock{Date(1000)};
    FakeCatalog catalog{clock};
    FakeUserData userData;
    FakeLibrary library;
    FakePlayback playback;
    AccessState access{false};
    // Installed by the tests that need a search behind the pages.
    FakeSearch pageSearch;
    // Declared before the model so that the handler still has a place to record errors while the
    // model is being destroyed.
    std::vector<std::exception_ptr> unhandled;
    Navigation navigation{catalog, userData, library, playback, access, executor, clock, wallClock};
    // References into the model, so they must stay below it.
    OpenPage& page = navigation.page();
    BrowseList& list = navigation.list();
};

// Each entry gets a random identifier, so a song listed twice makes two distinct entries, and two
// playlists built from the same songs do not compare equal.
inline LocalPlaylist playlist(UUID playlistID, std::vector<Track> tracks, std::string name = "Mix") {
    LocalPlaylist result{};
    result.id = playlistID;
    result.name = std::move(name);
    for (auto& track : tracks) result.entries.push_back(QueueEntry{UUID::random(), std::move(track)});
    return result;
}

// Order and duplicates are kept, so comparing the result checks the sorting too. Kind and origin
// are lost: a song and an album with the same raw identifier look alike, and tests that mix them
// need different ones.
inline std::vector<std::string> rawIDs(const std::vector<Track>& tracks) {
    std::vector<std::string> ids;
    for (const auto& track : tracks) ids.push_back(track.id.rawValue);
    return ids;
}

inline std::vector<std::string> rawIDs(const BrowseTrackList& tracks) {
    std::vector<std::string> ids;
    for (const auto& track : tracks) ids.push_back(track.id.rawValue);
    return ids;
}

// This list is read by position through size() and the index operator.
inline std::vector<std::string> rawIDs(const BrowseResourceList& resources) {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < resources.size(); ++i) ids.push_back(resources[i].id.rawValue);
    return ids;
}

inline std::vector<std::string> rawIDs(const std::vector<MusicResource>& resources) {
    std::vector<std::string> ids;
    for (const auto& resource : resources) ids.push_back(resource.id.rawValue);
    return ids;
}

}  // namespace lorvane::testing
