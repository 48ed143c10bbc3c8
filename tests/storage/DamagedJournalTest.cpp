// A store whose cloud journal no longer reads as one: its bytes are set aside beside the database
// with one log line, and saves go on over a journal rebuilt from the rows. Two machines over one
// cloud folder, as the program composes them: after a like, an import and a sync, nothing either
// machine had is lost, and the other machine's newer changes are not undone by the rebuilt records.
#include <gtest/gtest.h>

#include <algorithm>

#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "Lorvane/storage/AppleUserCloudGateway.h"
#include "Platform/sqlite/Database.h"
#include "StoreTestSupport.h"
#include "UserDataTestSupport.h"

namespace lorvane::test {
namespace damaged_journal_test {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const std::string damage = "{\"replica\": [this is no journal";

struct Peer {
    Peer(const fs::path& root, const fs::path& cloud, std::shared_ptr<RecordingLogSink> lines = nullptr)
        : root(root), cloud(cloud), clock(executor) {
        fs::create_directories(root / "tmp");
        UserData::Environment environment = environmentIn(root);
        environment.logSink = std::move(lines);
        data = std::make_unique<UserData>(SettingsStore::Location::inMemory(), std::move(environment));
        data->openStore(root / "store");
    }

    void attach() {
        data->attachCloud(std::make_shared<AppleUserCloudGateway>(cloud, root / "tmp"), executor, clock);
        settle();
    }
    void settle() {
        advanceWithWriters(clock, executor, {data->writer()}, 2s);
        data->waitForWrites();
    }
    void sync() {
        data->cloud()->schedule();
        settle();
    }
    // Saves the change the way the program does and answers whether the store kept it.
    template <class Change>
    bool change(Change make, bool syncToCloud = true) {
        UserSnapshot changed = data->snapshot();
        make(changed);
        const SaveResult result = data->saveSnapshot(std::move(changed), syncToCloud);
        settle();
        return result.isSettled() && result.isDurable();
    }
    UserSnapshot rows() const {
        return data->writer()->lendStore([](LocalStore& store) { return store.load(); });
    }

    fs::path root;
    fs::path cloud;
    async::ManualExecutor executor;
    async::ManualClock clock;
    std::unique_ptr<UserData> data;
};

const TrackPreference* preferenceOf(const UserSnapshot& snapshot, int n) {
    for (const TrackPreference& preference : snapshot.preferences) {
        if (preference.track.id == songID(n)) return &preference;
    }
    return nullptr;
}

bool likes(const UserSnapshot& snapshot, int n) {
    const TrackPreference* found = preferenceOf(snapshot, n);
    return found && found->affinity == TrackAffinity::liked;
}

bool pinned(const UserSnapshot& snapshot, int n) {
    return std::any_of(snapshot.pins.begin(), snapshot.pins.end(),
                       [n](const PinnedResource& pin) { return pin.resource.id == resource(n).id; });
}

void damageJournal(const fs::path& storeFolder) {
    platform::sqlite::Database database = platform::sqlite::Database::openFile(storeFolder / LocalStore::fileName);
    database.execute("UPDATE StorageMetadataRecord SET cloudJournal = '" + damage + "';");
}

TEST(DamagedJournalTest, AnUnreadableJournalIsSetAsideAndNothingOfEitherMachineIsLost) {
    ScratchFolder scratch;
    const fs::path cloud = scratch.path() / "cloud";
    fs::create_directories(cloud);
    const fs::path rootA = scratch.path() / "a";
    {
        Peer a(rootA, cloud);
        a.attach();
        // Known to both: song 1 liked, song 2 liked.
        ASSERT_TRUE(a.change([](UserSnapshot& s) { s.preferences = {preference(1), preference(2)}; }));
        a.sync();
        // Made on A and never synced before the damage: a pin.
        ASSERT_TRUE(a.change([](UserSnapshot& s) { s.pins.push_back(pin(6)); }, false));
    }
    Peer b(scratch.path() / "b", cloud);
    b.attach();
    ASSERT_TRUE(likes(b.data->snapshot(), 1));
    // B's newer changes, synced while A is away: song 1 unliked, album 4 pinned.
    ASSERT_TRUE(b.change([](UserSnapshot& s) {
        changePreference(s, 1, [](TrackPreference& p) { p.setNeutral(Date(6000)); });
        s.pins.push_back(pin(4));
    }));
    b.sync();

    damageJournal(rootA / "store");
    const auto lines = std::make_shared<RecordingLogSink>();
    Peer a(rootA, cloud, lines);
    // A like and an import's end, saved before any sync.
    EXPECT_TRUE(a.change([](UserSnapshot& s) { changePreference(s, 9, [](TrackPreference& p) { p.setLiked(Date(7000)); }); }))
        << "the like is refused";
    EXPECT_TRUE(a.change([](UserSnapshot& s) {
        s.library = {song(1), song(2), song(9), song(10)};
        s.librarySyncedAt = Date(7100);
    })) << "the import is refused";

    const fs::path aside = rootA / "store" / "cloud-journal.unreadable";
    EXPECT_EQ(ScratchFolder::read(aside), damage) << "the damaged bytes are kept";
    std::size_t setAsideLines = 0;
    for (const std::string& line : lines->messages()) setAsideLines += line.find("Cloud journal unreadable") != std::string::npos;
    EXPECT_EQ(setAsideLines, 1u);

    a.attach();
    b.sync();
    a.sync();
    for (const Peer* peer : {&a, &b}) {
        SCOPED_TRACE(peer == &a ? "on A" : "on B");
        for (const UserSnapshot& snapshot : {peer->data->snapshot(), peer->rows()}) {
            EXPECT_TRUE(likes(snapshot, 9)) << "A's like after the damage is lost";
            EXPECT_TRUE(pinned(snapshot, 6)) << "A's pin from before the damage is lost";
            EXPECT_TRUE(likes(snapshot, 2)) << "what both had is lost";
            EXPECT_TRUE(pinned(snapshot, 4)) << "B's pin is lost";
            ASSERT_TRUE(preferenceOf(snapshot, 1));
            EXPECT_EQ(preferenceOf(snapshot, 1)->affinity, TrackAffinity::neutral) << "B's newer unlike is undone";
        }
    }
    EXPECT_EQ(a.data->snapshot().library.size(), 4u) << "the import is lost";
    EXPECT_EQ(synchronisedPart(a.data->snapshot()), synchronisedPart(b.data->snapshot()));
    EXPECT_EQ(a.data->cloudState(), UserCloudSyncState::synchronized);

    // The next start reads the rebuilt journal: nothing more is set aside.
    a.data.reset();
    Peer again(rootA, cloud, lines);
    EXPECT_TRUE(again.change([](UserSnapshot& s) { s.pins.push_back(pin(7)); }));
    EXPECT_FALSE(fs::exists(rootA / "store" / "cloud-journal.unreadable-2"));
}

}  // namespace
}  // namespace damaged_journal_test
}  // namespace lorvane::test
