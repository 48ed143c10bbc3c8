// The user data's write path, opening the store, the settings operations (with a stored document
// that cannot be read, which is reported once, set aside and replaced by the first-run settings),
// and the restore from the cloud.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include "LorvaneAsync/ManualBackgroundWork.h"
#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneAsync/Spawn.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "Lorvane/storage/UserData.h"
#include "Lorvane/storage/UserDataError.h"
#include "support/CallbackErrorSink.h"
#include "support/FailingSyncFiles.h"
#include "support/RefusedCommit.h"
#include "StoreTestSupport.h"
#include "UserDataTestSupport.h"

namespace lorvane::test {
namespace user_data_test {
namespace {

using namespace std::chrono_literals;

// Rethrowing is the way to get at the error's type. The pointer must hold an exception, and one
// that is not an Error is not caught here: it goes on to whoever called the handler.
std::string describe(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const Error& known) {
        return known.description();
    }
}

// The user data over a scratch folder, a cloud in memory and a clock moved by hand. Reported
// errors land in failures as their descriptions, and each replaced snapshot leaves a word in
// changes, so a test can compare both with exact lists.
class UserDataTest : public ::testing::Test {
protected:
    UserDataTest()
        : data(SettingsStore::Location::folder(scratch.path() / "settings"), environmentIn(scratch.path(), &errors)) {
        // The sink was handed over by address in the initializer list, so a handler set only now
        // still serves it. By the time this body runs failures exists too, though it is declared
        // after data.
        errors.handler = [this](std::exception_ptr error) { failures.push_back(describe(error)); };
        // A replacement by equal data is recorded as "same" rather than dropped, so a test that
        // expects just "changed", or nothing at all, also fails on a needless replacement.
        QObject::connect(&data, &UserData::snapshotReplaced, [this](const UserSnapshot& previous, const UserSnapshot& next) {
            changes.push_back(previous == next ? "same" : "changed");
        });
    }

    // The store is opened before the cloud is attached, and the first sync is run to its end here.
    // A test that then finds the cloud pending knows that its own save asked for it.
    void openWithCloud() {
        data.openStore(scratch.path() / "store");
        data.attachCloud(std::make_shared<MemoryGateway>(cloud), executor, clock);
        settle();
    }
    // Waits for the writer and settles the result.
    bool durable(const SaveResult& result) {
        // The wait settles the results as well as finishing the writes, with no turn of the event
        // loop needed. That is why the result must be settled on the very next line.
        data.waitForWrites();
        EXPECT_TRUE(result.isSettled());
        return result.isDurable();
    }
    // The first run takes a scheduled sync as far as its wait on the clock; advancing before that
    // would leave it waiting. One second is more than the half-second debounce, and the second run
    // then makes the pass with the writer's part of it.
    void settle() {
        data.waitForWrites();
        runWithWriters(executor, {data.writer()});
        clock.advance(1s);
        runWithWriters(executor, {data.writer()});
    }

    ScratchFolder scratch;
    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    MemoryCloud cloud;
    CallbackErrorSink errors;
    // Declared after the folder, the clock, the cloud and the sink because it is built from the
    // folder's path and the sink's address, and so goes before all of them when the fixture is
    // destroyed.
    UserData data;
    std::vector<std::string> failures;
    std::vector<std::string> changes;
};

// No store is opened here. The save is refused in the call itself, with one report, and the pin
// never reaches the published snapshot, so there is nothing to take back and no replacement is
// told.
TEST_F(UserDataTest, SavingWithoutAStoreFailsAndChangesNothing) {
    UserSnapshot snapshot;
    snapshot.pins = {pin(1)};
    EXPECT_TRUE(data.saveSnapshot(snapshot, true).wasRefused());
    EXPECT_EQ(failures, std::vector<std::string>{"Local storage is unavailable. Changes were not saved."});
    EXPECT_EQ(data.snapshot(), UserSnapshot());
    EXPECT_TRUE(changes.empty());
}

TEST_F(UserDataTest, OnlySavedChangesOfSynchronisedDataAskForASync) {
    openWithCloud();
    struct Case {
        // The cases run on one model and each starts from what the one before published. A sync is
        // asked for only when synchronised data changed and the caller allowed it: the library
        // change fails the first condition, the first pin the second, and the pin of the last case
        // meets both.
        const char* name;
        std::function<void(UserSnapshot&)> change;
        bool syncToCloud;
        bool schedules;
        bool notifies;
    };
    const Case cases[] = {
        {"library only", [](UserSnapshot& s) { s.library.push_back(song(9)); s.librarySyncedAt = Date(3); }, true, false, true},
        {"pin without sync", [](UserSnapshot& s) { s.pins.push_back(pin(2)); }, false, false, true},
        {"nothing", [](UserSnapshot&) {}, true, false, false},
        {"pin with sync", [](UserSnapshot& s) { s.pins.push_back(pin(3)); }, true, true, true},
    };
    for (const Case& c : cases) {
        // A new spy for each case counts from zero.
        QSignalSpy notified(&data, &UserData::snapshotChanged);
        changes.clear();
        UserSnapshot snapshot = data.snapshot();
        c.change(snapshot);
        const SaveResult saved = data.saveSnapshot(snapshot, c.syncToCloud);
        // These checks come before the wait for the writer: the snapshot is published and the sync
        // asked for by the call itself, whatever the disk does later.
        EXPECT_EQ(data.snapshot(), snapshot) << c.name;
        EXPECT_EQ(data.cloud()->isPending(), c.schedules) << c.name;
        EXPECT_EQ(notified.count(), c.notifies ? 1 : 0) << c.name;
        EXPECT_EQ(changes, c.notifies ? std::vector<std::string>{"changed"} : std::vector<std::string>{}) << c.name;
        EXPECT_TRUE(durable(saved)) << c.name;
        // Runs the sync the last case asked for, if any; left pending, it would make the next case
        // look as if it had asked.
        settle();
    }
    // A second store on the same folder reads what is on disk, which by now must hold song 9 and
    // pins 2 and 3 together.
    EXPECT_EQ(LocalStore(LocalStore::Location::folder(scratch.path() / "store")).load(), data.snapshot());
}

// Takes its snapshot by value, so the caller's, often the published one, stays as it was.
UserSnapshot withPin(UserSnapshot snapshot, int n) {
    snapshot.pins.push_back(pin(n));
    return snapshot;
}

TEST_F(UserDataTest, ASaveIsVisibleAtOnceAndDurableWhenItsResultSaysSo) {
    data.openStore(scratch.path() / "store");
    const UserSnapshot liked = withPin(data.snapshot(), 1);
    const SaveResult saved = data.saveSnapshot(liked, true);
    EXPECT_EQ(data.snapshot(), liked);
    EXPECT_EQ(changes, std::vector<std::string>{"changed"});

    // The coroutine is run up to its wait before the save is settled, so awaited can turn true
    // only by way of the result waking it. The locals it refers to live until the test ends.
    bool awaited = false;
    async::spawn(executor, [&]() -> async::Task<void> { awaited = co_await saved.durable(); });
    executor.runUntilIdle();
    // Settled by the main loop once the writer reports: the posted report, or the wait at quit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return saved.isSettled(); }, 10000));
    // The event loop settled the result, but the coroutine belongs to the manual executor and
    // needs this further turn to go on and set awaited.
    executor.runUntilIdle();
    EXPECT_TRUE(saved.isDurable());
    EXPECT_TRUE(awaited);
    EXPECT_EQ(LocalStore(LocalStore::Location::folder(scratch.path() / "store")).load(), liked);
}

// Runs `saves` (each built on what is published when it is asked for) against a writer held
// still, so that they reach it as one burst.
std::vector<SaveResult> saveAsOneBurst(UserData& data, const std::vector<std::function<UserSnapshot(const UserSnapshot&)>>& saves) {
    // The first promise says that the store is held, the second lets it go. Both outlive the
    // thread that uses them, because it is joined before this function returns.
    std::promise<void> holding;
    std::promise<void> queued;
    // The lending callback blocks until it is released, so it is asked for on a thread of its own
    // while this one queues the saves. The writer is fetched here, before that thread starts, so
    // the model is not touched from it.
    std::thread holder([&, writer = data.writer()] {
        writer->lendStore([&](LocalStore&) {
            holding.set_value();
            queued.get_future().wait();
        });
    });
    // Without this wait the writer could commit the first save before it is held, and the burst
    // would come apart into several commits.
    holding.get_future().wait();
    std::vector<SaveResult> results;
    // Each save is made from the snapshot the one before has just published, though none of them
    // is committed yet: pinning 1 and then 2 queues {1} and {1, 2}.
    for (const auto& save : saves) results.push_back(data.saveSnapshot(save(data.snapshot()), false));
    // Must come before the join, since the holder returns only once it is released. The wait after
    // it settles all the results before they are handed back.
    queued.set_value();
    holder.join();
    data.waitForWrites();
    return results;
}

// The store refuses a snapshot whose discovery choices are invalid: a commit that fails. A failed
// save followed by a newer queued one (made from a snapshot that held its change) is answered by
// the newer one, and only a failure the user is left with is reported, and logged once with the
// kinds of data it held.
TEST_F(UserDataTest, AFailedCommitTakesBackOnlyItsOwnChange) {
    // What the model knows when the next save is made. Told at once, it has already taken a failed
    // change back; with the commits done but not yet told, the next save is still built on the
    // refused data; in a burst nothing has been committed at all.
    enum class Timing { eachToldAtOnce, eachCommittedAllToldAfter, oneBurst };
    struct Case {
        const char* name;
        std::vector<std::function<UserSnapshot(const UserSnapshot&)>> saves;
        Timing timing;
        // One entry for each save in order. A save whose own commit failed still counts as durable
        // when a newer one carried its data to disk.
        std::vector<bool> durable;
        // The pins left at the end, by number. Pin 1 is always among them, as it is saved durably
        // before the case begins.
        std::vector<int> pinsAfter;
        std::size_t reported;
        // The kinds of data of the refused save's log line, when there is one.
        const char* logged;
    };
    const auto refuse = [](const UserSnapshot& s) { return refusedByTheStore(s); };
    const auto pinTwo = [](const UserSnapshot& s) { return withPin(s, 2); };
    // Clearing the choices is what lets this one through: it is made from a snapshot that may
    // still hold the refused ones, and would be refused with them.
    const auto mendAndPinThree = [](const UserSnapshot& s) {
        UserSnapshot next = withPin(s, 3);
        next.discoveryChoices = {};
        return next;
    };
    const auto refuseAndPinThree = [](const UserSnapshot& s) { return refusedByTheStore(withPin(s, 3)); };
    // In the third case the refused save leaves pin 1 and bad choices published; the next adds pin
    // 3, clears the choices and commits, so both are durable, {1, 3} stays and nothing is
    // reported. In the fourth the second save fails as well: both changes go, {1} is left, and the
    // one log line names pins and discoveryChoices, all that differed from the durable snapshot.
    const Case cases[] = {
        {"alone: back to the durable snapshot", {refuse}, Timing::eachToldAtOnce, {false}, {1}, 1, "discoveryChoices"},
        {"after a durable save: back to that one", {pinTwo, refuse}, Timing::eachToldAtOnce, {true, false}, {1, 2}, 1,
         "discoveryChoices"},
        {"a newer durable save answers for it", {refuse, mendAndPinThree}, Timing::eachCommittedAllToldAfter,
         {true, true}, {1, 3}, 0, nullptr},
        {"a newer save that fails too: one report", {refuse, refuseAndPinThree}, Timing::eachCommittedAllToldAfter,
         {false, false}, {1}, 1, "pins, discoveryChoices"},
        {"carried through a burst", {refuse, mendAndPinThree}, Timing::oneBurst, {true, true}, {1, 3}, 0, nullptr},
        {"last of a burst: the earlier one holds", {pinTwo, refuse}, Timing::oneBurst, {true, false}, {1, 2}, 1,
         "discoveryChoices"},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        // Only errors are kept, so that the whole list of messages can be compared with the one
        // expected refusal, or with none.
        const auto sink = std::make_shared<RecordingLogSink>(LogLevel::error);
        UserData::Environment environment = environmentIn(folder.path(), &errors);
        environment.logSink = sink;
        UserData subject(SettingsStore::Location::folder(folder.path() / "settings"), std::move(environment));
        subject.openStore(folder.path() / "store");
        // A durable snapshot to fall back on that differs from an empty one: a failed save that
        // wiped everything would otherwise pass for one correctly taken back.
        subject.saveSnapshot(withPin(subject.snapshot(), 1), false);
        subject.waitForWrites();
        // Each case has its own model but they all report to the fixture's sink, so what earlier
        // cases left is cleared.
        failures.clear();

        std::vector<SaveResult> results;
        if (c.timing == Timing::oneBurst) {
            results = saveAsOneBurst(subject, c.saves);
        } else {
            // Waiting for the writes settles the results in the model as well; waiting for the
            // queue only lets the writer finish, and the model still publishes the refused data
            // when the next save is made from it.
            for (const auto& save : c.saves) {
                results.push_back(subject.saveSnapshot(save(subject.snapshot()), false));
                if (c.timing == Timing::eachToldAtOnce) subject.waitForWrites();
                else subject.writer()->waitForQueue();
            }
            subject.waitForWrites();
        }

        std::vector<bool> durable;
        for (const SaveResult& result : results) durable.push_back(result.isDurable());
        EXPECT_EQ(durable, c.durable) << c.name;
        EXPECT_EQ(failures.size(), c.reported) << c.name;
        std::vector<std::string> logged;
        if (c.logged) {
            logged.push_back(std::string("Save refused: data=") + c.logged +
                             " error=The data couldn’t be written because it isn’t in the correct format. "
                             "(NSCocoaErrorDomain 4866)");
        }
        EXPECT_EQ(sink->messages(), logged) << c.name;
        // Turns the kept pins back into their numbers, in the order the snapshot holds them, so
        // that order is compared too.
        std::vector<int> pins;
        for (const PinnedResource& kept : subject.snapshot().pins) {
            for (int n = 1; n <= 3; ++n) {
                if (kept == pin(n)) pins.push_back(n);
            }
        }
        EXPECT_EQ(pins, c.pinsAfter) << c.name;
        EXPECT_TRUE(subject.snapshot().discoveryChoices.empty()) << c.name;
        // Whatever was taken back, the disk and the model must agree at the end; a refused change
        // left in either one alone shows here.
        EXPECT_EQ(LocalStore(LocalStore::Location::folder(folder.path() / "store")).load(), subject.snapshot()) << c.name;
    }
}

// A disk that fails its syncs (a full disk): the like is taken back and reported, its refusal is in
// the log with its kind of data and the engine's error, and the store on disk never shows it, not
// even to the recovery after a crash.
TEST_F(UserDataTest, ALikeTheDiskRefusedIsLoggedAndNeverComesBack) {
    ScratchFolder folder;
    // Made before the store is opened, so that the store's files go through it, and harmless until
    // it is told to fail. The first pin is therefore saved normally and becomes the state to
    // return to.
    FailingSyncFiles files;
    const auto sink = std::make_shared<RecordingLogSink>();
    UserData::Environment environment = environmentIn(folder.path(), &errors);
    environment.logSink = sink;
    UserData subject(SettingsStore::Location::folder(folder.path() / "settings"), std::move(environment));
    subject.openStore(folder.path() / "store");
    subject.saveSnapshot(withPin(subject.snapshot(), 1), true);
    subject.waitForWrites();
    const UserSnapshot before = subject.snapshot();
    failures.clear();

    files.failSyncs(true);
    // Built on the durable snapshot, so the preference is the only difference, and the log line
    // has to name that kind of data and no other.
    UserSnapshot liked = before;
    liked.preferences.push_back(preference(9));
    const SaveResult result = subject.saveSnapshot(liked, true);
    subject.waitForWrites();
    EXPECT_TRUE(result.isSettled());
    EXPECT_FALSE(result.isDurable());
    EXPECT_EQ(subject.snapshot(), before);
    EXPECT_EQ(failures, std::vector<std::string>{"The local database could not be read or written."});
    std::vector<std::string> refusals;
    // This sink keeps more than errors, so the refusals are picked out by how they start. The
    // category is put in front to check it along with the text.
    for (const RecordingLogSink::Entry& entry : sink->entries()) {
        if (entry.message.starts_with("Save refused")) refusals.push_back(entry.category + " " + entry.message);
    }
    EXPECT_EQ(refusals, std::vector<std::string>{
                            "Storage Save refused: data=preferences error=The local database could not be read or "
                            "written. (lorvane.platform.sqlite.SQLiteError 1034: disk I/O error)"});

    // What a crash now would leave, opened on a disk that answers again.
    const auto crashed = folder.path() / "crashed";
    // Copied while syncs still fail and the store is still open, so the copy holds what the
    // refused commit left in the files and no orderly closing has tidied it.
    copyAsACrashLeavesIt(folder.path() / "store", crashed);
    // Opening the copy may have to recover it, which needs a disk that syncs. The result must then
    // be the snapshot from before the like.
    files.failSyncs(false);
    EXPECT_EQ(LocalStore(LocalStore::Location::folder(crashed)).load(), before);
}

// Nothing waits between the save and the opening of the second store: the opening itself has to
// finish the first store's queue and settle the result, or the save would be left without an
// answer.
TEST_F(UserDataTest, OpeningAnotherStoreSettlesTheQueuedSavesWithTheirOutcome) {
    struct Case {
        const char* name;
        std::function<UserSnapshot(const UserSnapshot&)> save;
        bool durable;
        std::size_t reported;
    };
    const Case cases[] = {
        {"kept by the store it was queued for", [](const UserSnapshot& s) { return withPin(s, 1); }, true, 0},
        {"refused by it", [](const UserSnapshot& s) { return refusedByTheStore(s); }, false, 1},
    };
    for (const Case& c : cases) {
        ScratchFolder folder;
        UserData subject(SettingsStore::Location::folder(folder.path() / "settings"), environmentIn(folder.path(), &errors));
        subject.openStore(folder.path() / "first");
        failures.clear();
        const UserSnapshot saved = c.save(subject.snapshot());
        const SaveResult result = subject.saveSnapshot(saved, false);
        subject.openStore(folder.path() / "second");
        EXPECT_TRUE(result.isSettled()) << c.name;
        EXPECT_EQ(result.isDurable(), c.durable) << c.name;
        EXPECT_EQ(failures.size(), c.reported) << c.name;
        // One comparison serves both cases. The kept save must be read back from the first store
        // as it was made, and the refused one must not, since the store still holds what it had
        // before.
        EXPECT_EQ(LocalStore(LocalStore::Location::folder(folder.path() / "first")).load() == saved, c.durable) << c.name;
    }
}

TEST_F(UserDataTest, ABurstOfSavesIsCommittedInItsOrder) {
    data.openStore(scratch.path() / "store");
    // Only the difference is checked below, so commits made while opening do not count.
    const std::uint64_t before = data.writer()->commits();
    std::vector<std::function<UserSnapshot(const UserSnapshot&)>> saves;
    for (int n = 1; n <= 5; ++n) saves.push_back([n](const UserSnapshot& s) { return withPin(s, n); });
    // Makes the order visible. The five saves before it build pins 1 to 5 and this one drops the
    // first, so {2, 3, 4, 5} comes out only if the last snapshot asked for is the one that wins.
    saves.push_back([](const UserSnapshot& s) {
        UserSnapshot next = s;
        next.pins.erase(next.pins.begin());
        return next;
    });
    const std::vector<SaveResult> results = saveAsOneBurst(data, saves);
    for (const SaveResult& result : results) EXPECT_TRUE(result.isDurable());
    EXPECT_EQ(data.writer()->commits() - before, 1u) << "the burst is merged into one commit";
    EXPECT_EQ(data.snapshot().pins.items(), (std::vector<PinnedResource>{pin(2), pin(3), pin(4), pin(5)}));
    EXPECT_EQ(LocalStore(LocalStore::Location::folder(scratch.path() / "store")).load(), data.snapshot());
}

// Twenty saves are queued and nothing waits for them. Leaving the inner scope destroys the model,
// which must write what it published before it goes; the expected snapshot is copied out first,
// while there is still a model to ask.
TEST_F(UserDataTest, WhatWasPublishedIsOnDiskOnceTheModelIsGone) {
    UserSnapshot last;
    {
        UserData leaving(SettingsStore::Location::folder(scratch.path() / "settings"), environmentIn(scratch.path()));
        leaving.openStore(scratch.path() / "store");
        for (int n = 1; n <= 20; ++n) leaving.saveSnapshot(withPin(leaving.snapshot(), n), true);
        last = leaving.snapshot();
    }
    EXPECT_EQ(LocalStore(LocalStore::Location::folder(scratch.path() / "store")).load(), last);
}

TEST_F(UserDataTest, OpeningRepairsTheStoredSnapshotOnce) {
    {
        LocalStore store(LocalStore::Location::folder(scratch.path() / "store"));
        UserSnapshot snapshot = sampleSnapshot();
        store.save(snapshot);
    }
    int repairs = 0;
    auto environment = environmentIn(scratch.path());
    // Always returns a snapshot, even one already repaired, so the count shows how often it is
    // asked: once for each opening, two in all.
    environment.repairHistoryArtwork = [&](const UserSnapshot& snapshot) {
        ++repairs;
        UserSnapshot repaired = snapshot;
        for (auto& session : repaired.history.edit()) session.listenedSeconds = 31;
        return repaired;
    };
    UserData repairing(SettingsStore::Location::standardDefaults(), environment);
    repairing.openStore(scratch.path() / "store");
    EXPECT_EQ(repairing.snapshot().history.front().listenedSeconds, 31);
    // Read from disk straight after the opening, without a wait: the repaired snapshot is already
    // saved by the time the store counts as open.
    EXPECT_EQ(LocalStore(LocalStore::Location::folder(scratch.path() / "store")).load(), repairing.snapshot());
    repairing.openStore(scratch.path() / "store");
    EXPECT_EQ(repairs, 2);
    EXPECT_EQ(repairing.snapshot().history.front().listenedSeconds, 31);
}

TEST_F(UserDataTest, OpeningWithNothingToRepairKeepsTheStoresOwnSnapshot) {
    LocalStore(LocalStore::Location::folder(scratch.path() / "store")).save(sampleSnapshot());
    int repairs = 0;
    auto environment = environmentIn(scratch.path());
    environment.repairHistoryArtwork = [&](const UserSnapshot&) -> std::optional<UserSnapshot> {
        ++repairs;
        return std::nullopt;
    };
    UserData opened(SettingsStore::Location::standardDefaults(), environment);
    opened.openStore(scratch.path() / "store");
    EXPECT_EQ(repairs, 1);
    EXPECT_EQ(opened.snapshot(), sampleSnapshot());
    // Compares the pointers, not the contents. With nothing repaired, model and store must share
    // one object instead of holding a large library twice.
    EXPECT_EQ(opened.sharedSnapshot(), opened.store()->lastSnapshot());
}

// The reader posts the library's first songs to the model's thread while it goes on reading:
// the model keeps them beside its snapshot only while the store is read, publishes nothing for
// them, and lets them go when the read ends; posted after that, they are dropped.
TEST_F(UserDataTest, TheFirstSongsReadAreKeptBesideTheSnapshotOnlyWhileTheStoreIsRead) {
    LocalStore(LocalStore::Location::folder(scratch.path() / "store")).save(sampleSnapshot());
    QSignalSpy previews(&data, &UserData::readingPreviewChanged);
    data.setReadingStore(true);
    // The reader is made and then called at once, on this thread, with a limit of two songs. Even
    // so the songs arrive as a posted event, so the preview stays empty until events are
    // delivered.
    UserData::OpenedStore opened = data.storeReader(scratch.path() / "store", 2)();
    EXPECT_TRUE(data.readingPreview().empty()) << "posted, not set from the reader's thread";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(data.readingPreview(), (std::vector<Track>{song(1), song(2)}));
    EXPECT_EQ(previews.count(), 1);
    EXPECT_EQ(data.snapshot(), UserSnapshot());
    EXPECT_EQ(changes, std::vector<std::string>{});
    // Adopting publishes the store's snapshot and ends the reading. Emptying a preview that held
    // songs is a change too, which makes the second signal.
    data.adoptStore(std::move(opened));
    EXPECT_TRUE(data.readingPreview().empty());
    EXPECT_EQ(previews.count(), 2);
    EXPECT_EQ(data.snapshot(), sampleSnapshot());

    // A read that ends before its first songs arrive keeps none of them.
    data.setReadingStore(true);
    UserData::OpenedStore again = data.storeReader(scratch.path() / "store", 2)();
    // Adopted before the posted songs are delivered, so they arrive when nothing is being read any
    // more. The count stays at two because the preview was empty all along and had nothing to
    // clear.
    data.adoptStore(std::move(again));
    QCoreApplication::sendPostedEvents();
    EXPECT_TRUE(data.readingPreview().empty());
    EXPECT_EQ(previews.count(), 2);
}

TEST_F(UserDataTest, TheStoreAndTheModelKeepSharingOneSnapshot) {
    LocalStore(LocalStore::Location::folder(scratch.path() / "store")).save(sampleSnapshot());
    openWithCloud();  // the first sync restores what it saved
    EXPECT_EQ(data.snapshot(), sampleSnapshot());
    // Pointers again: after a restore, and after a save below, the model must publish the very
    // object the store keeps.
    EXPECT_EQ(data.sharedSnapshot(), data.store()->lastSnapshot());

    UserSnapshot liked = data.snapshot();
    liked.preferences.push_back(preference(20));
    ASSERT_TRUE(durable(data.saveSnapshot(liked, false)));
    EXPECT_EQ(data.sharedSnapshot(), data.store()->lastSnapshot());

    // The snapshot saved next equals the published one but is another object. It must be durable
    // without taking the other's place, in the model or in the store.
    const auto published = data.sharedSnapshot();
    ASSERT_TRUE(durable(data.saveSnapshot(liked, false)));
    EXPECT_EQ(data.sharedSnapshot(), published) << "the same data keeps the published object";
    EXPECT_EQ(data.store()->lastSnapshot(), published);
}

TEST_F(UserDataTest, LoadingSettings) {
    UserSnapshot imported;
    // The snapshot has a library sync date before the settings are first loaded, and with no
    // settings file yet importLibrary comes out true. The reset at the end leaves it false, though
    // the date is still there.
    imported.librarySyncedAt = Date(5);
    data.assignSnapshot(imported);
    int settingsChanges = 0;
    QObject::connect(&data, &UserData::settingsChanged, [&] { ++settingsChanges; });
    data.loadSettings(false);
    EXPECT_TRUE(data.settingsLoaded());
    EXPECT_TRUE(data.settings().importLibrary);
    EXPECT_TRUE(data.settings().continuesWithStation);
    EXPECT_EQ(settingsChanges, 1);

    SettingsEnvelope stored = data.settingsEnvelope();
    stored.settings.syncLikes = stored.settings.syncDislikes = stored.settings.contributesToListeningHistory = true;
    stored.settings.background = AppBackground::aurora;
    stored.outbox = {RatingMutation{uuid(1), songID(1), TrackAffinity::liked, TrackAffinity::liked, Date(1)}};
    data.saveSettingsEnvelope(stored, false);
    // The file's bytes as saved. Loading with true clears the two sync choices, the listening
    // contribution and the outbox in memory only, so the same bytes must still be there
    // afterwards.
    const std::string file = ScratchFolder::read(scratch.path() / "settings" / SettingsStore::fileName);

    settingsChanges = 0;
    data.loadSettings(true);
    // The loaded settings equal the ones held: only the three cleared ones tell.
    EXPECT_EQ(settingsChanges, 3);
    EXPECT_FALSE(data.settings().syncLikes || data.settings().syncDislikes ||
                 data.settings().contributesToListeningHistory);
    EXPECT_TRUE(data.settingsEnvelope().outbox.empty());
    EXPECT_EQ(data.settingsEnvelope().settings, data.settings());
    EXPECT_EQ(ScratchFolder::read(scratch.path() / "settings" / SettingsStore::fileName), file);

    // The reset goes back to the first choices but keeps the background that was loaded, aurora.
    data.resetSettings();
    EXPECT_EQ(data.settings().background, AppBackground::aurora);
    EXPECT_FALSE(data.settings().importLibrary);
    EXPECT_TRUE(data.settings().continuesWithStation);
}

TEST_F(UserDataTest, AnUnreadableSettingsDocumentIsReportedOnceSetAsideAndReplaced) {
    // Valid settings shared by the first two documents, so that each is refused for its version or
    // its outbox alone.
    const std::string settings =
        R"("settings":{"importLibrary":true,"syncLikes":true,"syncDislikes":false,"background":"jade"})";
    std::string outbox = "[";
    // A comma goes before every entry but the first, and each entry has its own identifier and
    // song, so it is their number and not a repeat that is refused.
    for (int i = 0; i < 129; ++i) {
        outbox += (i ? "," : "") + json::encodeText(RatingMutation{uuid(i), songID(i), TrackAffinity::liked,
                                                                   TrackAffinity::liked, Date(1)});
    }
    outbox += "]";
    const std::pair<const char*, std::string> cases[] = {
        {"another version", R"({"version":2,)" + settings + R"(,"outbox":[]})"},
        {"129 pending writes", R"({"version":1,)" + settings + R"(,"outbox":)" + outbox + "}"},
        {"over its size bound", std::string(262145, ' ')},
        {"malformed", R"({"version":1,)"},
    };
    for (const auto& [name, document] : cases) {
        ScratchFolder folder;
        ScratchFolder::write(folder.path() / SettingsStore::fileName, document);
        int reported = 0;
        // A sink of this case's own, so its count starts at zero and the fixture's failures stay
        // out of it.
        CallbackErrorSink counting;
        counting.handler = [&](std::exception_ptr) { ++reported; };
        UserData userData(SettingsStore::Location::folder(folder.path()), environmentIn(folder.path(), &counting));
        userData.loadSettings(false);
        EXPECT_EQ(reported, 1) << name;
        EXPECT_TRUE(userData.settingsLoaded()) << name;
        EXPECT_EQ(userData.settingsEnvelope(), SettingsEnvelope::firstRun(false)) << name;
        EXPECT_EQ(ScratchFolder::read(folder.path() / "preferences-v1.json.unreadable"), document) << name;

        // Changes are saved again, and the document set aside stays.
        SettingsEnvelope changed = userData.settingsEnvelope();
        changed.settings.syncLikes = true;
        userData.saveSettingsEnvelope(changed, false);
        // This load reads the file just saved. The count staying at one shows that the unreadable
        // document no longer stands in its place and is not met again.
        userData.loadSettings(false);
        EXPECT_EQ(reported, 1) << name;
        EXPECT_TRUE(userData.settings().syncLikes) << name;
        EXPECT_EQ(ScratchFolder::read(folder.path() / "preferences-v1.json.unreadable"), document) << name;
    }
}

TEST_F(UserDataTest, ASyncedBackgroundThatCannotBeSavedChangesNothing) {
    data.loadSettings(false);
    // Writing a file below the settings file's name puts a folder where that file should go, so
    // the save fails. It is done after the load, which would otherwise meet the folder first.
    ScratchFolder::write(scratch.path() / "settings" / SettingsStore::fileName / "blocker", "");
    data.applySyncedBackground(AppBackground::ocean);
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(data.settings().background, AppBackground::none);
}

// In a settings file and in the defaults suite alike.
TEST_F(UserDataTest, TheSettingsFileIsWrittenOffTheMainLoopAndAFailedWriteIsTakenBack) {
    struct Case {
        const char* name;
        // The file cannot be written: a folder stands where it goes.
        bool blocked;
        // A second write is asked while the first is out.
        bool newerWrite;
        // One entry for each write asked for. Two failed writes are reported once, because the
        // newer one carried the older one's data and the user loses both together.
        std::vector<bool> durable;
        int reported;
        // How many pending ratings are left at the end in what is published and in the file. After
        // two failed writes the published outbox falls from two back to none, the state last
        // written, not to the first write's one.
        std::size_t publishedOutbox;
        std::size_t fileOutbox;
    };
    const Case cases[] = {
        {"one write", false, false, {true}, 0, 1, 1},
        {"two writes", false, true, {true, true}, 0, 2, 2},
        {"a failed write", true, false, {false}, 1, 0, 0},
        {"two failed writes", true, true, {false, false}, 1, 0, 0},
    };
    for (const bool inSuite : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(inSuite ? "the defaults suite, " : "a settings file, ") + c.name);
            ScratchFolder folder;
            std::vector<std::string> reported;
            CallbackErrorSink sink;
            sink.handler = [&](std::exception_ptr error) { reported.push_back(describe(error)); };
            // Holds its jobs until told to run them, so the test can look at the time between
            // publishing and writing.
            async::ManualBackgroundWork work;
            const auto preferences = folder.path() / "Preferences";
            platform::Defaults suite(preferences, SettingsStore::releaseBundleIdentifier);
            UserData::Environment environment = environmentIn(folder.path(), &sink);
            environment.settingsWork = &work;
            environment.executor = &executor;
            environment.settings.standardDefaults = &suite;
            UserData userData(inSuite ? SettingsStore::Location::standardDefaults()
                                      : SettingsStore::Location::folder(folder.path()),
                              std::move(environment));
            userData.loadSettings(false);
            const SettingsEnvelope before = userData.settingsEnvelope();
            const auto file = inSuite ? preferences / (std::string(SettingsStore::releaseBundleIdentifier) + ".json")
                                      : folder.path() / SettingsStore::fileName;
            if (c.blocked) ScratchFolder::write(file / "blocker", "");
            // For the suite a second Defaults is opened on the same folder, as after a restart,
            // since the first one may hold values that are not on disk yet. Not asked when the
            // file is blocked, as there is none to read.
            const auto fileOutbox = [&] {
                if (!inSuite) return userData.settingsStore().load(false).outbox.size();
                platform::Defaults restarted(preferences, SettingsStore::releaseBundleIdentifier);
                SettingsStore::Environment read;
                read.standardDefaults = &restarted;
                return SettingsStore(SettingsStore::Location::standardDefaults(), nullptr, read).load(false).outbox.size();
            };

            std::vector<SaveResult> results;
            SettingsEnvelope changed = before;
            changed.outbox = {RatingMutation{uuid(1), songID(1), TrackAffinity::liked, TrackAffinity::liked, Date(1)}};
            results.push_back(userData.writeSettingsEnvelope(changed));
            if (c.newerWrite) {
                changed.outbox.push_back(RatingMutation{uuid(2), songID(2), TrackAffinity::liked, TrackAffinity::liked, Date(2)});
                results.push_back(userData.writeSettingsEnvelope(changed));
            }
            // Published at once; the file is written only when the work runs.
            EXPECT_EQ(userData.settingsEnvelope(), changed);
            // The published and the written envelope part here: the first already has the new
            // outbox, the second stays at the loaded one until the disk has answered.
            EXPECT_EQ(userData.writtenSettingsEnvelope(), before);
            EXPECT_FALSE(results.front().isSettled());
            if (!c.blocked) {
                EXPECT_EQ(fileOutbox(), 0u) << "written on the main loop";
            }
            // The write crosses to the background and back: the executor starts its task, the
            // background work runs the job, and the executor then takes the outcome to the model.
            // One such round must settle two writes as well.
            executor.runUntilIdle();
            work.runWaiting();
            executor.runUntilIdle();

            std::vector<bool> durable;
            // An unsettled result counts as not durable, so a write that was never answered fails
            // the comparison.
            for (const SaveResult& result : results) durable.push_back(result.isSettled() && result.isDurable());
            EXPECT_EQ(durable, c.durable);
            EXPECT_EQ(reported.size(), static_cast<std::size_t>(c.reported));
            EXPECT_EQ(userData.settingsEnvelope().outbox.size(), c.publishedOutbox);
            EXPECT_EQ(userData.writtenSettingsEnvelope(), userData.settingsEnvelope());
            if (!c.blocked) {
                EXPECT_EQ(fileOutbox(), c.fileOutbox);
            }
        }
    }
}

// A settings write made in the turn of a quit: its task, spawned for a later turn, never runs
// before the user data goes, nor after, as the program's main loop has ended. The settings write
// it as they go, in a settings file and in the defaults suite alike: the next start reads it.
TEST_F(UserDataTest, ASettingsWriteStillWaitingAtTheEndIsWritten) {
    for (const bool inSuite : {false, true}) {
        SCOPED_TRACE(inSuite ? "the defaults suite" : "a settings file");
        ScratchFolder folder;
        async::ManualBackgroundWork work;
        const auto preferences = folder.path() / "Preferences";
        const auto location = inSuite ? SettingsStore::Location::standardDefaults()
                                      : SettingsStore::Location::folder(folder.path() / "settings");
        // Opens everything anew, as the next start would, so that only what reached the disk
        // counts.
        const auto storedBackground = [&] {
            platform::Defaults restarted(preferences, SettingsStore::releaseBundleIdentifier);
            SettingsStore::Environment read;
            read.standardDefaults = &restarted;
            return SettingsStore(location, nullptr, read).load(false).settings.background;
        };
        // Outlives the model on purpose: the task spawned on it is still waiting when the model is
        // gone, and is run after that.
        async::ManualExecutor quitting;
        {
            // Declared before the user data and so destroyed after it: the settings still write
            // into the suite while the user data goes.
            platform::Defaults suite(preferences, SettingsStore::releaseBundleIdentifier);
            UserData::Environment environment = environmentIn(folder.path(), &errors);
            environment.settingsWork = &work;
            environment.executor = &quitting;
            environment.settings.standardDefaults = &suite;
            UserData userData(location, std::move(environment));
            userData.loadSettings(false);
            SettingsEnvelope changed = userData.settingsEnvelope();
            changed.settings.background = AppBackground::jade;
            // Neither the executor nor the background work is run before the scope ends, so the
            // write can only be made as the user data is destroyed.
            userData.writeSettingsEnvelope(changed);
        }
        EXPECT_EQ(storedBackground(), AppBackground::jade);
        // A task that still runs later finds its document written and touches nothing.
        quitting.runUntilIdle();
        // The late task must not have handed over a job either, for there is no model left to
        // answer to.
        EXPECT_EQ(work.runWaiting(), 0u);
        EXPECT_EQ(storedBackground(), AppBackground::jade);
        EXPECT_TRUE(failures.empty());
    }
}

// The store's snapshot that a durable save replaces is often the last of a library an import
// replaced: nobody else holding it, it is freed by a job of the background work, not by the main
// loop that settles the save. One still published stays.
TEST_F(UserDataTest, TheSnapshotASaveReplacedIsFreedOnTheBackgroundWork) {
    async::ManualBackgroundWork work;
    async::ManualExecutor main;
    UserData::Environment environment = environmentIn(scratch.path() / "own", &errors);
    environment.settingsWork = &work;
    environment.executor = &main;
    UserData userData(SettingsStore::Location::folder(scratch.path() / "own" / "settings"), std::move(environment));
    userData.openStore(scratch.path() / "own" / "store");
    const auto settleSaves = [&] {
        userData.waitForWrites();
        runWithWriters(main, {userData.writer()});
    };
    // A first round that clears the ground: the snapshot from the opening is replaced and any job
    // freeing it is run, so the one job counted later can only be for the snapshot taken next.
    userData.saveSnapshot(withPin(userData.snapshot(), 1), true);
    settleSaves();
    work.runWaiting();
    main.runUntilIdle();
    // A weak pointer watches the snapshot without keeping it alive. A shared one would be the
    // other holder that prevents the freeing this test is about.
    const std::weak_ptr<const UserSnapshot> first = userData.sharedSnapshot();

    userData.saveSnapshot(withPin(userData.snapshot(), 2), true);
    settleSaves();
    // The save is settled and the model has moved on, yet the old snapshot lives: the one waiting
    // job holds it, and it goes when that job is run.
    EXPECT_FALSE(first.expired()) << "freed on the main loop";
    EXPECT_EQ(work.waitingCount(), 1u);
    work.runWaiting();
    main.runUntilIdle();
    EXPECT_TRUE(first.expired());

    const std::weak_ptr<const UserSnapshot> published = userData.sharedSnapshot();
    // Saves the data already published. Nothing is replaced, so the object must survive even after
    // the background work has run all it was given.
    userData.saveSnapshot(userData.snapshot(), true);
    settleSaves();
    work.runWaiting();
    main.runUntilIdle();
    EXPECT_FALSE(published.expired());
    EXPECT_TRUE(failures.empty());
}

TEST_F(UserDataTest, ARestoreFromTheCloudPublishesBeforeItTellsAndSavesNothing) {
    std::vector<std::string> order;
    QObject::connect(&data, &UserData::snapshotReplaced, [&] { order.push_back("replaced"); });
    QObject::connect(&data, &UserData::restoredFromCloud, [&] { order.push_back("restored"); });
    // Calls the function the cloud sync would call, with the restored snapshot and a writer
    // generation, though no store was opened. Whoever hears of the restore must already find the
    // new snapshot in place, hence the order checked next.
    data.applyCloudRestore()(std::make_shared<const UserSnapshot>(sampleSnapshot()), 1);
    EXPECT_EQ(order, (std::vector<std::string>{"replaced", "restored"}));
    EXPECT_EQ(data.snapshot(), sampleSnapshot());
    // The folder was never made, so the restore did not try to save what it published.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "store"));
}

}  // namespace
}  // namespace user_data_test
}  // namespace lorvane::test
