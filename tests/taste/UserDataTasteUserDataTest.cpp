// Taste over the real user data: the adapter's snapshot, its write path and the rating fields of
// the settings envelope, on an in-memory store and settings document, alone and under Taste.
#include <deque>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QSignalSpy>
#include <gtest/gtest.h>

#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneCore/model/TrackPreferenceIndex.h"
#include "Lorvane/storage/LocalStore.h"
#include "Lorvane/storage/UserData.h"
#include "support/CallbackErrorSink.h"
#include "support/RefusedCommit.h"
#include "Lorvane/access/AccessState.h"
#include "Lorvane/taste/Taste.h"
#include "Lorvane/taste/UserDataTasteUserData.h"

namespace lorvane::testing {
namespace user_data_taste_user_data_test {
namespace {

// The ID feeds both the resource ID and the title, so separate calls with one ID build matching
// tracks. Tests can therefore call song("7") again for a lookup instead of keeping the first
// track.
Track song(const std::string& id) {
    Track::Parts parts;
    parts.id = ResourceID{id, ResourceKind::song, ResourceOrigin::catalog};
    parts.title = "Song " + id;
    return Track(std::move(parts));
}

// Each mutation is the same neutral-to-liked change; just the song and the date vary. The result
// of make is dereferenced unchecked, so pass only arguments that make accepts.
RatingMutation mutation(const std::string& songID, Date at) {
    return *RatingMutation::make(song(songID).id, TrackAffinity::neutral, TrackAffinity::liked,
                                 AppSettings(false, true, true, AppBackground::none, false, true), at);
}

// Writes answer with the queued failures, then succeed.
class QueuedRatingGateway final : public RatingGateway {
public:
    // Taken from the front, one per send; once the queue is empty, sends succeed.
    std::deque<std::exception_ptr> failures;
    // Counts attempts, not deliveries: a song whose send throws is listed too, so a failure and
    // its retry show up as two entries.
    std::vector<std::string> sent;

    async::Task<void> send(RatingMutation mutation) override {
        sent.push_back(mutation.songID.rawValue);
        if (!failures.empty()) {
            // The pointer is copied out before the pop, because pop_front destroys the element
            // that front refers to.
            auto failure = failures.front();
            failures.pop_front();
            std::rethrow_exception(failure);
        }
        // Nothing is awaited here, but this keyword is what makes the function a coroutine, so the
        // exception rethrown above goes to the task's promise.
        co_return;
    }
};

class UserDataTasteUserDataTest : public ::testing::Test {
protected:
    // The order matters: the counters are hooked up first, then the settings are loaded, and only
    // then is the loaded envelope changed and saved. The last line zeroes the announcement count
    // so that a test sees just its own announcements, not those of this setup.
    UserDataTasteUserDataTest() {
        errors.handler = [this](std::exception_ptr) { ++failures; };
        QObject::connect(&data, &UserData::settingsChanged, [this] { ++settingsAnnouncements; });
        data.loadSettings(false);
        // Fields Taste never touches, which every write must keep.
        SettingsEnvelope envelope = data.settingsEnvelope();
        envelope.settings.syncLikes = true;
        envelope.importWelcomeDismissed = true;
        envelope.libraryImportStartedAt = Date(42);
        data.saveSettingsEnvelope(envelope, false);
        settingsAnnouncements = 0;
    }

    // Kept out of the constructor because one test needs user data with no store. The settings
    // document works without it, as the rating fields test shows.
    void openStore() { data.setStore(std::make_shared<LocalStore>(LocalStore::Location::inMemory())); }
    // Reads the settings document afresh, not the envelope that data has published. Comparing the
    // two tells a change that was only published from one that was written.
    SettingsEnvelope stored() { return data.settingsStore().load(false); }

    // Declaration order is a rule here: data takes the address of errors and adapter is built on
    // data, so each must be declared after what it uses and is destroyed before it.
    test::CallbackErrorSink errors;
    UserData data{SettingsStore::Location::inMemory(), UserData::Environment{.applicationSupport = {}, .settings = {}, .repairHistoryArtwork = {},
                                                                     .makeDeviceID = {}, .now = {}, .errors = &errors}};
    UserDataTasteUserData adapter{data};
    int failures = 0;
    int settingsAnnouncements = 0;
};

TEST_F(UserDataTasteUserDataTest, TheSnapshotIsSharedUntilUserDataPublishesAnother) {
    openStore();
    const auto first = adapter.snapshot();
    EXPECT_EQ(*first, data.snapshot());
    // Compares addresses, not contents: with nothing published in between, both calls must hand
    // out the same object.
    EXPECT_EQ(adapter.snapshot().get(), first.get());

    UserSnapshot liked = data.snapshot();
    liked.preferences.push_back(TrackPreference{song("1"), TrackAffinity::liked, Date(5), std::nullopt, std::nullopt});
    EXPECT_FALSE(adapter.saveSnapshot(liked, true).wasRefused());
    EXPECT_EQ(data.snapshot(), liked);
    EXPECT_EQ(*adapter.snapshot(), liked);
    // What an earlier caller holds stays as it was.
    EXPECT_TRUE(first->preferences.empty());

    // A change made elsewhere (a restore, another model's save) reaches Taste too.
    UserSnapshot other = liked;
    other.preferences.clear();
    // Goes to data directly, past the adapter, so an adapter that only followed its own saves
    // would still return the liked snapshot below.
    ASSERT_FALSE(data.saveSnapshot(other, false).wasRefused());
    EXPECT_EQ(*adapter.snapshot(), other);
}

TEST_F(UserDataTasteUserDataTest, ASaveWithoutAStoreFailsAndKeepsTheSnapshot) {
    const auto before = adapter.snapshot();
    UserSnapshot liked;
    liked.preferences.push_back(TrackPreference{song("1"), TrackAffinity::liked, Date(5), std::nullopt, std::nullopt});
    EXPECT_TRUE(adapter.saveSnapshot(liked, true).wasRefused());
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(*adapter.snapshot(), *before);
}

TEST_F(UserDataTasteUserDataTest, TheRatingFieldsAreWrittenIntoTheWholeEnvelope) {
    EXPECT_TRUE(adapter.settingsLoaded());
    EXPECT_TRUE(adapter.settings().syncLikes);
    EXPECT_EQ(adapter.settingsEnvelope(), (TasteUserData::RatingEnvelope{}));

    const TasteUserData::RatingEnvelope ratings{{mutation("1", Date(10))}, Date(11)};
    // Created after the fixture's own save, so the count of 1 belongs to the set call alone.
    QSignalSpy published(&data, &UserData::settingsEnvelopeChanged);
    adapter.setSettingsEnvelope(ratings);
    EXPECT_EQ(published.count(), 1);
    EXPECT_EQ(adapter.settingsEnvelope(), ratings);
    EXPECT_TRUE(data.settingsEnvelope().importWelcomeDismissed);
    EXPECT_EQ(data.settingsEnvelope().libraryImportStartedAt, Date(42));
    // Published only: the document still has no outbox.
    EXPECT_TRUE(stored().outbox.empty());

    // The write is durable when the call returns, so the document can be read back at once with no
    // wait.
    EXPECT_TRUE(adapter.writeSettingsEnvelope(ratings).isDurable());
    EXPECT_EQ(adapter.writtenSettingsEnvelope(), ratings);
    const SettingsEnvelope file = stored();
    EXPECT_EQ(file.outbox, ratings.outbox);
    EXPECT_EQ(file.ratingsSyncedAt, Date(11));
    EXPECT_TRUE(file.importWelcomeDismissed);
    EXPECT_EQ(file.libraryImportStartedAt, Date(42));
    EXPECT_TRUE(file.settings.syncLikes);
    // Saving the outbox is no settings change: nothing that stops a delivery is told.
    EXPECT_EQ(settingsAnnouncements, 0);

    // An outbox the settings store refuses is refused at once, reported, and neither published
    // nor written.
    TasteUserData::RatingEnvelope tooMany;
    // Gives 129 entries, songs "100" to "228" dated 20 to 148. No song repeats, so duplicates
    // cannot be the reason for the refusal.
    for (int i = 0; i < 129; ++i) tooMany.outbox.push_back(mutation(std::to_string(100 + i), Date(20 + i)));
    EXPECT_TRUE(adapter.writeSettingsEnvelope(tooMany).wasRefused());
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(adapter.settingsEnvelope(), ratings);
    EXPECT_EQ(stored().outbox, ratings.outbox);
    // The quiet write leaves the telling to its caller.
    EXPECT_TRUE(adapter.writeSettingsEnvelopeQuietly(tooMany).wasRefused());
    // Still 1 from the loud write before it; a second report would make it 2.
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(adapter.settingsEnvelope(), ratings);
}

TEST_F(UserDataTasteUserDataTest, ALikeUnderTasteIsSavedQueuedInTheSettingsDocumentAndDelivered) {
    openStore();
    async::ManualExecutor executor;
    // The fixed time is what the sync date is checked against after the delivery.
    ManualWallClock clock{Date(1000)};
    AccessState access(false);
    access.setIsAuthorized(true);
    test::CallbackErrorSink unheard;
    auto owned = std::make_unique<QueuedRatingGateway>();
    // Taken before the move: moving the unique_ptr hands over ownership but leaves the gateway
    // where it is, so the reference stays good while its new owner keeps it.
    QueuedRatingGateway& gateway = *owned;
    // One failure for two sends: the first throws "offline", the retry finds the queue empty and
    // succeeds.
    gateway.failures.push_back(std::make_exception_ptr(std::runtime_error("offline")));
    Taste taste(adapter, [](const ResourceID&) { return std::optional<std::vector<MusicResource>>(); }, std::move(owned),
                false, executor, clock, access, unheard);

    taste.toggleLike(song("7"));
    // Apple Music hears of the like once the store kept it.
    EXPECT_TRUE(gateway.sent.empty());
    // The store has to finish first, since its answer decides whether there is anything to send;
    // then the executor runs the work that follows.
    data.waitForWrites();
    executor.runUntilIdle();
    const auto liked = TrackPreferenceIndex(data.snapshot().preferences.toVector()).preference(song("7"));
    ASSERT_TRUE(liked);
    EXPECT_EQ(liked->affinity, TrackAffinity::liked);
    // The write failed: the change waits in the settings document, as a restart would find it.
    EXPECT_EQ(gateway.sent, (std::vector<std::string>{"7"}));
    // An assertion rather than an expectation, because the next line indexes the first entry.
    ASSERT_EQ(stored().outbox.size(), 1u);
    EXPECT_EQ(stored().outbox[0].songID, song("7").id);
    EXPECT_EQ(data.settingsEnvelope().outbox.size(), 1u);

    taste.retryPendingRatings();
    executor.runUntilIdle();
    EXPECT_EQ(gateway.sent, (std::vector<std::string>{"7", "7"}));
    EXPECT_TRUE(stored().outbox.empty());
    EXPECT_EQ(stored().ratingsSyncedAt, Date(1000));
    EXPECT_TRUE(data.settingsEnvelope().outbox.empty());
    EXPECT_TRUE(stored().importWelcomeDismissed);
}

TEST_F(UserDataTasteUserDataTest, ALikeTheStoreRefusesIsTakenBackAndNeverLeaves) {
    openStore();
    async::ManualExecutor executor;
    ManualWallClock clock{Date(1000)};
    AccessState access(false);
    access.setIsAuthorized(true);
    auto owned = std::make_unique<QueuedRatingGateway>();
    QueuedRatingGateway& gateway = *owned;
    // Taste reports to the same sink as data here, so the single failure expected below covers
    // both: the refusal is told once, not once by each.
    Taste taste(adapter, [](const ResourceID&) { return std::optional<std::vector<MusicResource>>(); }, std::move(owned),
                false, executor, clock, access, errors);
    QSignalSpy changed(&taste, &Taste::preferencesChanged);
    // Reads the current snapshot on every call and treats a song without a preference as neutral,
    // so it can be asked before and after the like is taken back.
    const auto affinity = [&] {
        const auto kept = TrackPreferenceIndex(data.snapshot().preferences.toVector()).preference(song("7"));
        return kept ? kept->affinity : TrackAffinity::neutral;
    };

    // Must be armed before the toggle, whose save is the commit to be refused.
    test::refuseTheNextCommit(data);
    taste.toggleLike(song("7"));
    EXPECT_EQ(affinity(), TrackAffinity::liked) << "shown at once";
    data.waitForWrites();
    executor.runUntilIdle();

    EXPECT_EQ(affinity(), TrackAffinity::neutral);
    EXPECT_EQ(changed.count(), 2) << "the lists follow the like and then its taking back";
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(gateway.sent.empty());
    EXPECT_TRUE(data.settingsEnvelope().outbox.empty());
    EXPECT_TRUE(stored().outbox.empty());

    // The next like, kept, goes out as one change from neutral.
    taste.toggleLike(song("7"));
    // The refusal was used up by the first like, so this save is kept. Had that like not been
    // taken back, this toggle would have started from liked instead of neutral.
    data.waitForWrites();
    executor.runUntilIdle();
    EXPECT_EQ(affinity(), TrackAffinity::liked);
    // A single entry shows that the refused like was not sent late along with this one.
    EXPECT_EQ(gateway.sent, (std::vector<std::string>{"7"}));
    EXPECT_EQ(failures, 1);
}

}  // namespace
}  // namespace user_data_taste_user_data_test
}  // namespace lorvane::testing
