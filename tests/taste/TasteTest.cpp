// Taste: the four marks in the snapshot, credits from the attribution store, the rating outbox's
// queueing rules and the delivery's order, failures and stale-task guards, on the manual executor.
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LorvaneAsync/Cancellation.h"
#include "LorvaneAsync/CancellationError.h"
#include "LorvaneAsync/Continuation.h"
#include "LorvaneAsync/BackgroundWork.h"
#include "LorvaneAsync/ManualBackgroundWork.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/model/TrackPreferenceIndex.h"
#include "support/CallbackErrorSink.h"
#include "Lorvane/access/AccessState.h"
#include "Lorvane/taste/Taste.h"
#include "Lorvane/taste/TasteError.h"
#include "taste/FakeTasteUserData.h"

namespace lorvane::testing {
namespace taste_test {
namespace {

// Records every write; each answers at once (success or the queued failure) or waits until the
// test releases it.
class ScriptedRatingGateway final : public RatingGateway {
public:
    std::vector<RatingMutation> sent;
    std::deque<std::exception_ptr> failures;
    bool holds = false;
    std::vector<async::Continuation<void>> held;

    void release(std::size_t index) {
        if (!held.at(index).isResumed()) held[index].resume();
    }

    async::Task<void> send(RatingMutation mutation) override {
        sent.push_back(mutation);
        if (holds) {
            // A cancelled write ends with the cancellation error, as the data client's does.
            auto parked = std::make_shared<std::optional<async::Continuation<void>>>();
            auto park = [this, parked](async::Continuation<void> continuation) {
                *parked = continuation;
                held.push_back(continuation);
            };
            auto onCancel = [parked] {
                if (*parked && !(*parked)->isResumed()) {
                    (*parked)->resumeThrowing(std::make_exception_ptr(async::CancellationError()));
                }
            };
            auto wait = async::withContinuation<void>(park);
            co_await async::withCancellationHandler(std::move(wait), onCancel);
        }
        if (!failures.empty()) {
            auto failure = failures.front();
            failures.pop_front();
            if (failure) std::rethrow_exception(failure);
        }
    }
};

Track song(const std::string& id, ResourceOrigin origin = ResourceOrigin::catalog) {
    Track::Parts parts;
    parts.id = ResourceID{id, ResourceKind::song, origin};
    parts.title = "Song " + id;
    return Track(std::move(parts));
}

TrackPreference preferenceOf(Track track, TrackAffinity affinity) {
    return TrackPreference{std::move(track), affinity, std::nullopt, std::nullopt, std::nullopt};
}

MusicResource artist(const std::string& id, ResourceOrigin origin = ResourceOrigin::catalog,
                     ResourceKind kind = ResourceKind::artist) {
    return MusicResource{ResourceID{id, kind, origin}, "Artist", "", {}, {}, {}, {}};
}

class TasteTest : public ::testing::Test {
protected:
    TasteTest() {
        auto scripted = std::make_unique<ScriptedRatingGateway>();
        gateway = scripted.get();
        taste = std::make_unique<Taste>(userData, [this](const ResourceID& id) { return attributionOf(id); },
                                        std::move(scripted), false, executor, clock, access, errors);
        access.setIsAuthorized(true);
        QObject::connect(taste.get(), &Taste::preferencesChanged, [this] { ++changes; });
        errors.handler = [this](std::exception_ptr error) { failures.push_back(describe(error)); };
        userData.report = errors.handler;
    }

    // Access goes, and comes back under a new generation.
    void loseAccess() { access.setIsAuthorized(false); }
    void grantAccess() {
        access.renewAuthorizationGeneration();
        access.setIsAuthorized(true);
    }

    static std::string describe(std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const TasteError& e) {
            return e.errorCase() == TasteError::Case::ratingQueueFull ? "ratingQueueFull" : "ratingNotDelivered";
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    std::optional<std::vector<MusicResource>> attributionOf(const ResourceID& id) {
        const auto it = attributions.find(id.rawValue);
        if (it == attributions.end()) return std::nullopt;
        return it->second;
    }

    std::optional<TrackPreference> stored(const Track& track) {
        return TrackPreferenceIndex(userData.current->preferences.toVector()).preference(track);
    }

    std::vector<std::string> outboxSongs() const {
        std::vector<std::string> ids;
        for (const auto& m : userData.published.outbox) ids.push_back(m.songID.rawValue);
        return ids;
    }

    std::vector<std::string> sentSongs() const {
        std::vector<std::string> ids;
        for (const auto& m : gateway->sent) ids.push_back(m.songID.rawValue);
        return ids;
    }

    async::ManualExecutor executor;
    ManualWallClock clock{Date(1000)};
    FakeTasteUserData userData;
    std::map<std::string, std::vector<MusicResource>> attributions;
    ScriptedRatingGateway* gateway = nullptr;
    AccessState access{false};
    test::CallbackErrorSink errors;
    std::unique_ptr<Taste> taste;
    int changes = 0;
    std::vector<std::string> failures;
};

TEST_F(TasteTest, TogglesMoveTheAffinityAndQueueTheChange) {
    loseAccess();
    struct Row {
        const char* name;
        std::optional<TrackAffinity> before;
        bool like;
        TrackAffinity after;
    };
    const Row rows[] = {
        {"like without entry", std::nullopt, true, TrackAffinity::liked},
        {"like a disliked song", TrackAffinity::disliked, true, TrackAffinity::liked},
        {"like a liked song", TrackAffinity::liked, true, TrackAffinity::neutral},
        {"dislike without entry", std::nullopt, false, TrackAffinity::disliked},
        {"dislike a liked song", TrackAffinity::liked, false, TrackAffinity::disliked},
        {"dislike a disliked song", TrackAffinity::disliked, false, TrackAffinity::neutral},
    };
    for (const auto& row : rows) {
        UserSnapshot snapshot;
        if (row.before) {
            snapshot.preferences = {preferenceOf(song("1"), *row.before)};
        }
        userData.current = std::make_shared<const UserSnapshot>(snapshot);
        userData.published = {};
        clock.advance(1);
        row.like ? taste->toggleLike(song("1")) : taste->toggleDislike(song("1"));
        const auto preference = stored(song("1"));
        ASSERT_TRUE(preference) << row.name;
        EXPECT_EQ(preference->affinity, row.after) << row.name;
        EXPECT_EQ(preference->affinityUpdatedAt, clock.now()) << row.name;
        EXPECT_FALSE(preference->restedAt) << row.name;
        EXPECT_EQ(userData.current->preferences.size(), 1u) << row.name;
        ASSERT_EQ(userData.published.outbox.size(), 1u) << row.name;
        EXPECT_EQ(userData.published.outbox[0].affinity, row.after) << row.name;
        taste->cancelRatingDelivery();
    }
}

TEST_F(TasteTest, RestsLastNinetyDaysAndNeverReachTheOutbox) {
    UserSnapshot snapshot;
    snapshot.preferences = {preferenceOf(song("1"), TrackAffinity::disliked)};
    userData.current = std::make_shared<const UserSnapshot>(snapshot);
    taste->rest(song("1"));
    auto preference = *stored(song("1"));
    EXPECT_EQ(preference.affinity, TrackAffinity::disliked);
    EXPECT_EQ(preference.restedAt, clock.now());
    EXPECT_EQ(preference.restingUntil, clock.now().addingTimeInterval(7'776'000));
    EXPECT_TRUE(userData.published.outbox.empty());

    // Ending the rest of an unknown song stores a neutral entry without dates.
    taste->endRest(song("2"));
    preference = *stored(song("2"));
    EXPECT_EQ(preference.affinity, TrackAffinity::neutral);
    EXPECT_FALSE(preference.affinityUpdatedAt);
    EXPECT_FALSE(preference.restingUntil);
    EXPECT_EQ(changes, 2);
}

TEST_F(TasteTest, CreditsComeOnlyFromAnAllCatalogArtistAttribution) {
    struct Row {
        const char* name;
        std::vector<MusicResource> attributed;
        std::optional<std::vector<MusicResource>> own;
        bool filled;
    };
    const Row rows[] = {
        {"catalog artists", {artist("7"), artist("8")}, std::nullopt, true},
        {"one library artist", {artist("7"), artist("l.8", ResourceOrigin::library)}, std::nullopt, false},
        {"one album", {artist("7"), artist("8", ResourceOrigin::catalog, ResourceKind::album)}, std::nullopt, false},
        {"an empty attribution", {}, std::nullopt, false},
        {"stored credits are an empty list", {artist("7")}, std::vector<MusicResource>{}, false},
    };
    for (const auto& row : rows) {
        attributions["1"] = row.attributed;
        auto track = song("1");
        track.creditedArtists = row.own;
        userData.current = std::make_shared<const UserSnapshot>();
        taste->rest(track);
        const auto credits = stored(track)->track.creditedArtists;
        if (row.filled) {
            EXPECT_EQ(credits, row.attributed) << row.name;
        } else {
            EXPECT_EQ(credits, row.own) << row.name;
        }
    }
}

TEST_F(TasteTest, AFailedSaveChangesNothingAndQueuesNothing) {
    userData.storeAvailable = false;
    taste->toggleLike(song("1"));
    EXPECT_TRUE(userData.current->preferences.empty());
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(userData.published.outbox.empty());
    EXPECT_EQ(userData.settingsSaves, 0);
}

TEST_F(TasteTest, TheFirstLibrarySongOfTheIdCompletesTheMatchingTrack) {
    // The stored preference names the catalog copy; the given library song finds it only
    // through the catalog id its library entry carries.
    auto first = song("i.1", ResourceOrigin::library);
    first.catalogID = ResourceID{"100", ResourceKind::song, ResourceOrigin::catalog};
    auto second = song("i.1", ResourceOrigin::library);
    second.catalogID = ResourceID{"200", ResourceKind::song, ResourceOrigin::catalog};
    UserSnapshot snapshot;
    snapshot.library = {first, second};
    snapshot.preferences = {preferenceOf(song("100"), TrackAffinity::liked)};
    userData.current = std::make_shared<const UserSnapshot>(snapshot);
    taste->rest(song("i.1", ResourceOrigin::library));
    ASSERT_EQ(userData.current->preferences.size(), 1u);
    EXPECT_TRUE(userData.current->preferences[0].restedAt);
}

// Runs each job in place, then lets the test publish another snapshot before the task resumes.
class WorkThenChange final : public async::BackgroundWork {
public:
    std::function<void()> afterJob;
    int jobs = 0;
    async::Task<void> run(std::function<void()> job) override {
        ++jobs;
        job();
        if (afterJob) afterJob();
        co_return;
    }
};

// What prepare builds is taken and serves the first like; a part built for a library no longer
// published is not taken, and the library published meanwhile is built next.
TEST_F(TasteTest, PreparedIndexesServeTheFirstLikeUnlessTheLibraryChanged) {
    auto first = song("i.1", ResourceOrigin::library);
    first.catalogID = ResourceID{"100", ResourceKind::song, ResourceOrigin::catalog};
    UserSnapshot snapshot;
    snapshot.library = {first, song("i.2", ResourceOrigin::library)};
    snapshot.preferences = {preferenceOf(song("100"), TrackAffinity::liked), preferenceOf(song("7"), TrackAffinity::disliked)};
    const auto loaded = std::make_shared<const UserSnapshot>(snapshot);
    UserSnapshot replaced = snapshot;
    replaced.library = {first};

    for (const bool libraryChanged : {false, true}) {
        SCOPED_TRACE(libraryChanged ? "library changed meanwhile" : "same library");
        userData.current = loaded;
        auto fresh = std::make_unique<Taste>(userData, Taste::Attribution{}, nullptr, false, executor, clock, access, errors);
        WorkThenChange work;
        if (libraryChanged) work.afterJob = [&] { userData.current = std::make_shared<const UserSnapshot>(replaced); };
        auto prepared = async::spawn(executor, fresh->prepare(work));
        executor.runUntilIdle();
        // Each round a build and the release of what its adoption replaced.
        EXPECT_EQ(work.jobs, libraryChanged ? 4 : 2);
        EXPECT_FALSE(fresh->isPreparing());
        const auto& source = fresh->recordings().source();
        ASSERT_TRUE(source);
        EXPECT_TRUE(source->library.sharesItemsWith(userData.current->library));

        fresh->toggleLike(first);
        // The stored preference names the catalog copy: the library entry's catalog id finds it.
        ASSERT_EQ(userData.current->preferences.size(), 2u);
        EXPECT_EQ(userData.current->preferences[0].affinity, TrackAffinity::neutral);
        fresh->toggleLike(song("i.2", ResourceOrigin::library));
        EXPECT_EQ(userData.current->preferences.size(), 3u);
    }
}

// A stored list not in merged form (catalog songs kept without the catalog id their own id gives),
// which its first change rewrites whole: once prepared, the first like and the next store what the
// same likes store with nothing prepared, and the rows read what they stored.
TEST_F(TasteTest, TheFirstLikesOfAPreparedListNotInMergedFormStoreWhatUnpreparedOnesStore) {
    std::vector<Track> library;
    std::vector<TrackPreference> preferences;
    for (int i = 0; i < 300; ++i) {
        library.push_back(song(std::to_string(500 + i)));
        if (i % 3 == 0) preferences.push_back(preferenceOf(library.back(), TrackAffinity::liked));
    }
    UserSnapshot snapshot;
    snapshot.library = library;
    snapshot.preferences = preferences;
    const auto loaded = std::make_shared<const UserSnapshot>(snapshot);

    std::vector<std::vector<TrackPreference>> storedLists;
    for (const bool prepared : {false, true}) {
        SCOPED_TRACE(prepared ? "prepared" : "liked before any preparation");
        userData.current = loaded;
        auto fresh = std::make_unique<Taste>(userData, Taste::Attribution{}, nullptr, false, executor, clock, access, errors);
        if (prepared) {
            WorkThenChange work;
            auto preparation = async::spawn(executor, fresh->prepare(work));
            executor.runUntilIdle();
        }
        fresh->toggleLike(library[3]);
        fresh->toggleLike(library[4]);
        // The rows read the lookup the likes left.
        for (const auto& [position, affinity] : std::vector<std::pair<int, TrackAffinity>>{
                 {3, TrackAffinity::neutral}, {4, TrackAffinity::liked}, {6, TrackAffinity::liked}}) {
            const TrackPreference* shown = fresh->shownPreference(library[std::size_t(position)]);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->affinity, affinity);
        }
        EXPECT_EQ(fresh->shownPreference(library[5]), nullptr);
        ASSERT_EQ(userData.current->preferences.size(), 101u);
        EXPECT_EQ(userData.current->preferences[1].affinity, TrackAffinity::neutral);
        EXPECT_EQ(userData.current->preferences[100].affinity, TrackAffinity::liked);
        storedLists.push_back(userData.current->preferences.toVector());
    }
    EXPECT_EQ(storedLists[0], storedLists[1]);
}

// The start publishes the stored library and starts the preparation on a later turn: a page built
// in between (in the publication's own turn) is answered as during the preparation, so the lookup
// is built once, off the main thread; a preparation that does not come any more gives the rows
// back their own builds.
TEST_F(TasteTest, RowsOfAPublicationWithAPreparationOnItsWayDoNotBuildTheLookup) {
    auto copy = song("i.1", ResourceOrigin::library);
    copy.catalogID = ResourceID{"100", ResourceKind::song, ResourceOrigin::catalog};
    const Track row = song("i.1", ResourceOrigin::library);
    UserSnapshot snapshot;
    snapshot.library = {copy};
    snapshot.preferences = {preferenceOf(song("100"), TrackAffinity::liked)};
    taste->expectPreparation(true);
    userData.current = std::make_shared<const UserSnapshot>(snapshot);

    EXPECT_EQ(taste->shownPreference(row), nullptr);
    EXPECT_EQ(taste->recordings().rebuilds(), 0u);

    async::ManualBackgroundWork work;
    auto prepared = async::spawn(executor, taste->prepare(work));
    executor.runUntilIdle();
    while (work.runWaiting() > 0) executor.runUntilIdle();
    EXPECT_FALSE(taste->isPreparing());
    const TrackPreference* shown = taste->shownPreference(row);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->affinity, TrackAffinity::liked);

    // A failed start expects none: the rows build what they need again.
    taste->expectPreparation(true);
    taste->expectPreparation(false);
    snapshot.library = {copy, song("i.2", ResourceOrigin::library)};
    userData.current = std::make_shared<const UserSnapshot>(snapshot);
    const auto rebuilds = taste->recordings().rebuilds();
    ASSERT_NE(taste->shownPreference(row), nullptr);
    EXPECT_EQ(taste->recordings().rebuilds(), rebuilds + 1);
}

// While a new library's lookup is built off the main thread the rows are answered from the
// lookup as it stands, without a rebuild; a library published meanwhile is built next, and the
// rows are told once the built lookup is taken and what it replaced let go off the main thread.
// A preparation outliving its Taste touches nothing.
TEST_F(TasteTest, RowsWaitForThePreparedLookupOfANewLibraryInsteadOfRebuildingIt) {
    auto copy = song("i.1", ResourceOrigin::library);
    copy.catalogID = ResourceID{"100", ResourceKind::song, ResourceOrigin::catalog};
    const Track row = song("i.1", ResourceOrigin::library);
    UserSnapshot snapshot;
    snapshot.preferences = {preferenceOf(song("100"), TrackAffinity::liked)};
    userData.current = std::make_shared<const UserSnapshot>(snapshot);
    int told = 0;
    QObject::connect(taste.get(), &Taste::recordingsPrepared, [&] { ++told; });

    // No preparation under way: the row's question builds the lookup itself.
    EXPECT_EQ(taste->shownPreference(row), nullptr);
    const auto rebuilds = taste->recordings().rebuilds();
    EXPECT_EQ(rebuilds, 1u);

    snapshot.library = {copy};
    userData.current = std::make_shared<const UserSnapshot>(snapshot);
    async::ManualBackgroundWork work;
    auto prepared = async::spawn(executor, taste->prepare(work));
    executor.runUntilIdle();
    ASSERT_EQ(work.waitingCount(), 1u);
    EXPECT_TRUE(taste->isPreparing());
    // A second call leaves the run to the one under way.
    auto second = async::spawn(executor, taste->prepare(work));
    executor.runUntilIdle();
    EXPECT_EQ(work.waitingCount(), 1u);
    EXPECT_EQ(taste->shownPreference(row), nullptr);
    EXPECT_EQ(taste->recordings().rebuilds(), rebuilds);

    snapshot.library = {copy, song("i.2", ResourceOrigin::library)};
    userData.current = std::make_shared<const UserSnapshot>(snapshot);
    work.runWaiting();
    executor.runUntilIdle();
    ASSERT_EQ(work.waitingCount(), 1u);
    EXPECT_EQ(told, 0);
    EXPECT_EQ(taste->shownPreference(row), nullptr);
    EXPECT_EQ(taste->recordings().rebuilds(), rebuilds);
    // What each adoption replaced is let go by a job of its own, then the newer library is built.
    EXPECT_EQ(work.runWaiting(), 1u);
    executor.runUntilIdle();
    ASSERT_EQ(work.waitingCount(), 1u);
    EXPECT_EQ(told, 0);

    work.runWaiting();
    executor.runUntilIdle();
    EXPECT_EQ(told, 0);
    EXPECT_EQ(work.runWaiting(), 1u);
    executor.runUntilIdle();
    EXPECT_EQ(work.waitingCount(), 0u);
    EXPECT_EQ(told, 1);
    EXPECT_FALSE(taste->isPreparing());
    EXPECT_EQ(taste->recordings().source(), userData.current);
    const TrackPreference* shown = taste->shownPreference(row);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->affinity, TrackAffinity::liked);

    snapshot.library = {copy};
    userData.current = std::make_shared<const UserSnapshot>(snapshot);
    auto orphan = async::spawn(executor, taste->prepare(work));
    executor.runUntilIdle();
    taste.reset();
    work.runWaiting();
    executor.runUntilIdle();
    EXPECT_EQ(told, 1);
}

TEST_F(TasteTest, QueueingFollowsTheSharingSettingsAndTheOutboxBound) {
    // Disliking a liked song needs syncDislikes whatever syncLikes says.
    userData.currentSettings.syncDislikes = false;
    UserSnapshot snapshot;
    snapshot.preferences = {preferenceOf(song("1"), TrackAffinity::liked)};
    userData.current = std::make_shared<const UserSnapshot>(snapshot);
    taste->toggleDislike(song("1"));
    EXPECT_TRUE(userData.published.outbox.empty());
    // Nothing to queue leaves the settings file as it was.
    EXPECT_EQ(userData.settingsSaves, 0);

    // Taking back a like while likes are not shared removes its pending write all the same.
    userData.currentSettings = AppSettings(false, true, true, AppBackground::none, false, true);
    loseAccess();  // nothing is sent meanwhile
    taste->toggleLike(song("2"));
    EXPECT_EQ(outboxSongs(), (std::vector<std::string>{"2"}));
    userData.currentSettings.syncLikes = false;
    taste->toggleLike(song("2"));
    EXPECT_TRUE(userData.published.outbox.empty());
    EXPECT_TRUE(userData.stored.outbox.empty());
}

TEST_F(TasteTest, AFullOutboxTakesChangesOfQueuedSongsOnly) {
    loseAccess();
    for (int i = 0; i < 128; ++i) {
        userData.published.outbox.push_back(*RatingMutation::make(ResourceID{std::to_string(i), ResourceKind::song, ResourceOrigin::catalog},
                                                                 TrackAffinity::neutral, TrackAffinity::liked,
                                                                 userData.currentSettings, Date(1)));
    }
    taste->toggleLike(song("5"));
    EXPECT_EQ(userData.published.outbox.size(), 128u);
    EXPECT_EQ(outboxSongs().back(), "5");
    EXPECT_TRUE(failures.empty());

    taste->toggleLike(song("other"));
    EXPECT_EQ(failures, (std::vector<std::string>{"ratingQueueFull"}));
    EXPECT_EQ(outboxSongs().back(), "5");
    // The local change stays.
    EXPECT_EQ(stored(song("other"))->affinity, TrackAffinity::liked);
}

TEST_F(TasteTest, NothingIsQueuedBeforeTheSettingsOrInSampleModeOrSandbox) {
    struct Row {
        const char* name;
        bool loaded;
        bool sample;
        bool sandbox;
    };
    const Row rows[] = {{"settings not loaded", false, false, false}, {"sample mode", true, true, false},
                        {"sandbox validation", true, false, true}};
    for (const auto& row : rows) {
        userData = FakeTasteUserData{};
        userData.loaded = row.loaded;
        AccessState localAccess(row.sample);
        localAccess.setIsAuthorized(true);
        Taste local(userData, {}, std::make_unique<ScriptedRatingGateway>(), row.sandbox, executor, clock, localAccess,
                    errors);
        local.toggleLike(song("1"));
        EXPECT_TRUE(userData.published.outbox.empty()) << row.name;
        EXPECT_FALSE(local.ratingSync().allowsRemoteWrites() && row.sandbox) << row.name;
    }
    // Sample mode and no access.
    userData = FakeTasteUserData{};
    AccessState none(true);
    Taste unwired(userData, {}, std::make_unique<ScriptedRatingGateway>(), false, executor, clock, none, errors);
    unwired.toggleLike(song("1"));
    EXPECT_TRUE(userData.published.outbox.empty());
}

TEST_F(TasteTest, DeliversOldestFirstAndRecordsEachWrite) {
    loseAccess();
    taste->toggleLike(song("1"));
    taste->toggleDislike(song("2"));
    grantAccess();
    clock.advance(5);
    taste->retryPendingRatings();
    EXPECT_TRUE(taste->isSendingRatings());
    executor.runUntilIdle();
    EXPECT_EQ(sentSongs(), (std::vector<std::string>{"1", "2"}));
    EXPECT_TRUE(userData.published.outbox.empty());
    EXPECT_TRUE(userData.stored.outbox.empty());
    EXPECT_EQ(userData.stored.ratingsSyncedAt, clock.now());
    EXPECT_FALSE(taste->isSendingRatings());
}

TEST_F(TasteTest, RetryDoesNothingWhileSendingWithoutAccessOrWithAnEmptyOutbox) {
    taste->retryPendingRatings();
    EXPECT_FALSE(taste->isSendingRatings());
    loseAccess();
    taste->toggleLike(song("1"));
    taste->retryPendingRatings();
    EXPECT_FALSE(taste->isSendingRatings());
    grantAccess();
    gateway->holds = true;
    taste->retryPendingRatings();
    const UUID running = taste->ratingTaskID();
    taste->retryPendingRatings();
    EXPECT_EQ(taste->ratingTaskID(), running);
    executor.runUntilIdle();
    EXPECT_EQ(gateway->sent.size(), 1u);
}

TEST_F(TasteTest, AHeadNoLongerSharedStopsTheDeliveryQuietly) {
    loseAccess();
    taste->toggleLike(song("1"));
    userData.currentSettings.syncLikes = false;
    grantAccess();
    taste->retryPendingRatings();
    executor.runUntilIdle();
    EXPECT_TRUE(gateway->sent.empty());
    EXPECT_TRUE(failures.empty());
    EXPECT_FALSE(taste->isSendingRatings());
    EXPECT_EQ(outboxSongs(), (std::vector<std::string>{"1"}));
}

TEST_F(TasteTest, AFailureKeepsTheHeadAndEveryLaterChangeInOrder) {
    struct Row {
        const char* name;
        std::function<void()> arrange;
        std::string reported;
    };
    // A failed recording reads as the rating not delivered, not as the settings file's failure.
    const Row rows[] = {
        {"the write fails", [this] { gateway->failures.push_back(std::make_exception_ptr(std::runtime_error("refused"))); },
         "ratingNotDelivered"},
        {"the write succeeds but its recording fails", [this] { userData.settingsSaveFails = true; },
         "ratingNotDelivered"},
    };
    for (const auto& row : rows) {
        userData = FakeTasteUserData{};
        userData.report = errors.handler;
        gateway->sent.clear();
        failures.clear();
        loseAccess();
        taste->toggleLike(song("1"));
        taste->toggleLike(song("2"));
        grantAccess();
        row.arrange();
        taste->retryPendingRatings();
        executor.runUntilIdle();
        EXPECT_EQ(failures, (std::vector<std::string>{row.reported})) << row.name;
        EXPECT_EQ(outboxSongs(), (std::vector<std::string>{"1", "2"})) << row.name;
        EXPECT_FALSE(taste->isSendingRatings()) << row.name;

        // The next start sends from the head again.
        userData.settingsSaveFails = false;
        taste->retryPendingRatings();
        executor.runUntilIdle();
        EXPECT_TRUE(userData.published.outbox.empty()) << row.name;
        EXPECT_EQ(sentSongs(), (std::vector<std::string>{"1", "1", "2"})) << row.name;
    }
}

TEST_F(TasteTest, ARatingIsSentOnlyOnceTheSettingsFileHoldsIt) {
    struct Row {
        const char* name;
        bool written;
        std::vector<std::string> sent;
        std::vector<std::string> reported;
        std::vector<std::string> queued;
    };
    const Row rows[] = {
        {"the file is written", true, {"1"}, {}, {}},
        {"the file write fails", false, {}, {"settings file not writable"}, {}},
    };
    for (const Row& row : rows) {
        userData = FakeTasteUserData{};
        userData.report = errors.handler;
        userData.holdSettingsWrites = true;
        gateway->sent.clear();
        failures.clear();
        taste->toggleLike(song("1"));
        executor.runUntilIdle();
        // Queued at once in memory, sent only after the write.
        EXPECT_EQ(outboxSongs(), (std::vector<std::string>{"1"})) << row.name;
        EXPECT_TRUE(gateway->sent.empty()) << row.name;
        userData.settingsSaveFails = !row.written;
        userData.finishSettingsWrites();
        executor.runUntilIdle();
        userData.finishSettingsWrites();
        executor.runUntilIdle();
        EXPECT_EQ(sentSongs(), row.sent) << row.name;
        EXPECT_EQ(failures, row.reported) << row.name;
        EXPECT_EQ(outboxSongs(), row.queued) << row.name;
        EXPECT_FALSE(taste->isSendingRatings()) << row.name;
    }
}

TEST_F(TasteTest, ChangesDuringAWriteSurviveIt) {
    loseAccess();
    taste->toggleLike(song("1"));
    grantAccess();
    gateway->holds = true;
    taste->retryPendingRatings();
    executor.runUntilIdle();
    ASSERT_EQ(gateway->held.size(), 1u);
    // The same song changes again, and another is queued, while the first write is out.
    taste->toggleLike(song("1"));
    taste->toggleLike(song("3"));
    gateway->holds = false;
    gateway->release(0);
    executor.runUntilIdle();
    // The newer write of song 1 was not the one sent, so it is sent next.
    EXPECT_EQ(sentSongs(), (std::vector<std::string>{"1", "1", "3"}));
    EXPECT_EQ(gateway->sent[1].affinity, TrackAffinity::neutral);
    EXPECT_TRUE(userData.published.outbox.empty());
}

TEST_F(TasteTest, AStoppedOrSupersededDeliveryRecordsAndReportsNothing) {
    loseAccess();
    taste->toggleLike(song("1"));
    grantAccess();
    gateway->holds = true;
    gateway->failures.push_back(std::make_exception_ptr(std::runtime_error("refused")));
    taste->retryPendingRatings();
    executor.runUntilIdle();
    taste->cancelRatingDelivery();
    EXPECT_FALSE(taste->isSendingRatings());
    gateway->release(0);
    executor.runUntilIdle();
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(outboxSongs(), (std::vector<std::string>{"1"}));

    // Access changing during a write: the write is not recorded, the head stays.
    gateway->held.clear();
    gateway->failures.clear();
    taste->retryPendingRatings();
    executor.runUntilIdle();
    grantAccess();
    gateway->release(0);
    executor.runUntilIdle();
    EXPECT_EQ(outboxSongs(), (std::vector<std::string>{"1"}));
    EXPECT_FALSE(userData.stored.ratingsSyncedAt);
    EXPECT_FALSE(taste->isSendingRatings());
}

TEST_F(TasteTest, QuittingLosesNothingAndSendsNothingTwiceAfterAConfirmedWrite) {
    loseAccess();
    taste->toggleLike(song("1"));
    taste->toggleLike(song("2"));
    grantAccess();
    gateway->holds = true;
    taste->retryPendingRatings();
    executor.runUntilIdle();
    gateway->release(0);
    executor.runUntilIdle();
    // The first write is confirmed and recorded; the application quits during the second.
    ASSERT_EQ(gateway->held.size(), 2u);
    taste.reset();
    gateway = nullptr;
    executor.runUntilIdle();

    userData.reload();
    EXPECT_EQ(outboxSongs(), (std::vector<std::string>{"2"}));
    auto scripted = std::make_unique<ScriptedRatingGateway>();
    auto* restarted = scripted.get();
    Taste again(userData, {}, std::move(scripted), false, executor, clock, access, errors);
    again.retryPendingRatings();
    executor.runUntilIdle();
    ASSERT_EQ(restarted->sent.size(), 1u);
    EXPECT_EQ(restarted->sent[0].songID.rawValue, "2");
    EXPECT_TRUE(userData.stored.outbox.empty());
}

}  // namespace
}  // namespace taste_test
}  // namespace lorvane::testing
