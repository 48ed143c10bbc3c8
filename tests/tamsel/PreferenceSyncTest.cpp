// The synced preference store over in-memory sides: first start, merges by the winner rule in both
// directions, records it must not overwrite, missing and changed accounts, tombstones, bounds,
// and the account marker that compares the identity token as bytes.
#include <gtest/gtest.h>

#include <map>

#include "TamselPreferences/PreferenceSync.h"

namespace tamsel {
namespace preference_sync_test {
namespace {

// PreferenceSync is run here between two maps that stand for the local and the cloud side, with no
// files, signals or event loop. A Machine holds the local side, writer and account identity, and
// start() builds the sync over them, so a test fills the maps first and starts afterwards. Later
// cloud changes are made by writing into the map and then calling onChange by hand, since the map
// itself reports nothing. Machines that share one MemoryCloud act as two computers on one account.
const std::string key = std::string(PreferenceSync::prefix) + "lorvane.background";

// Tests also write to the map directly to plant records. Only setData raises the write count, so
// planted records and removals do not show in it.
class MemoryStorage : public PreferenceStorage {
public:
    std::optional<std::string> data(const std::string& k) override {
        const auto found = values.find(k);
        if (found == values.end()) return std::nullopt;
        return found->second;
    }
    void setData(const std::string& bytes, const std::string& k) override {
        values[k] = bytes;
        ++writes;
    }
    void removeData(const std::string& k) override { values.erase(k); }

    std::map<std::string, std::string> values;
    int writes = 0;
};

// Keeps a single handler, so a second machine on the same cloud replaces the first one's. Writes
// never call it, and synchronize only counts, so no merge happens behind a test's back.
class MemoryCloud final : public PreferenceCloudStorage {
public:
    std::optional<std::string> data(const std::string& k) override { return storage.data(k); }
    void setData(const std::string& bytes, const std::string& k) override { storage.setData(bytes, k); }
    void removeData(const std::string& k) override { storage.removeData(k); }
    void setOnExternalChange(ChangeHandler handler) override { onChange = std::move(handler); }
    std::optional<PreferenceCloudIssue> issue() const override { return currentIssue; }
    void synchronize() override { ++synchronizations; }

    MemoryStorage storage;
    ChangeHandler onChange;
    std::optional<PreferenceCloudIssue> currentIssue;
    int synchronizations = 0;
};

std::string recordText(std::uint64_t revision, const std::string& writer, std::optional<std::string> payload) {
    return PreferenceRecord(revision, writer, std::move(payload)).encoded();
}

// The sync's identity callback and observer capture this, so a Machine must stay where it is once
// started. The sync is declared after the identity and the storages, and so is destroyed before
// them.
struct Machine {
    explicit Machine(std::shared_ptr<MemoryCloud> cloud, std::string writer = "AAAA-writer",
                     PreferenceAccountIdentity account = PreferenceAccountIdentity::account("marker-1"))
        : local(std::make_shared<MemoryStorage>()), cloud(std::move(cloud)), writer(std::move(writer)),
          identity(std::move(account)) {}

    PreferenceSync& start() {
        // The identity goes in twice: as the value at start, and as a callback that reads the
        // member again, which lets a test switch accounts on a running sync by assigning it.
        sync = std::make_unique<PreferenceSync>(local, cloud, std::set<std::string>{"lorvane.background"}, writer,
                                                identity, [this] { return identity; });
        // The observer is added once the constructor is done, so merges made during construction
        // are not counted.
        sync->addObserver("lorvane.background", [this] { ++observed; });
        return *sync;
    }

    std::shared_ptr<MemoryStorage> local;
    std::shared_ptr<MemoryCloud> cloud;
    std::string writer;
    PreferenceAccountIdentity identity;
    std::unique_ptr<PreferenceSync> sync;
    int observed = 0;
};

TEST(PreferenceSyncTest, FirstStartTakesWhatAnotherMachinePutInTheCloud) {
    auto cloud = std::make_shared<MemoryCloud>();
    cloud->storage.values[key] = recordText(4, "ZZZZ-other", "\"ocean\"");
    Machine machine(cloud);
    auto& sync = machine.start();
    EXPECT_EQ(machine.local->values[PreferenceSync::accountKey], "marker-1");
    // The record is compared as text: the other machine's revision and writer are kept, not
    // replaced by this machine's own.
    EXPECT_EQ(machine.local->values[key], cloud->storage.values[key]);
    EXPECT_EQ(sync.value<std::string>("lorvane.background"), "ocean");
    EXPECT_EQ(cloud->synchronizations, 1);
}

TEST(PreferenceSyncTest, AMergeWritesTheWinnerOnlyWhereItDiffers) {
    auto cloud = std::make_shared<MemoryCloud>();
    Machine machine(cloud);
    machine.start();
    machine.local->values[key] = recordText(3, "AAAA-writer", "\"jade\"");
    cloud->storage.values[key] = recordText(5, "ZZZZ-other", "\"ocean\"");
    // Taken after start, so the comparison covers the merge alone. Revision 5 beats 3 and is
    // already in the cloud, so only the local side needs a write.
    const int cloudWrites = cloud->storage.writes;
    cloud->onChange({key});
    EXPECT_EQ(machine.local->values[key], cloud->storage.values[key]);
    EXPECT_EQ(cloud->storage.writes, cloudWrites);
    EXPECT_EQ(machine.observed, 1);

    // A change report of other keys leaves this one alone.
    cloud->storage.values[key] = recordText(6, "ZZZZ-other", "\"aurora\"");
    cloud->onChange({"syncedPreference.v1.other"});
    EXPECT_EQ(machine.sync->value<std::string>("lorvane.background"), "ocean");
}

TEST(PreferenceSyncTest, TwoWritersAtOneRevisionEndOnTheGreaterWriter) {
    auto cloud = std::make_shared<MemoryCloud>();
    Machine a(cloud, "AAAA-writer");
    Machine b(cloud, "BBBB-writer");
    // The marker is stored before start, as on a machine that has used this account before, so the
    // local records planted below belong to it.
    a.local->values[PreferenceSync::accountKey] = "marker-1";
    b.local->values[PreferenceSync::accountKey] = "marker-1";
    a.local->values[key] = recordText(1, "AAAA-writer", "\"jade\"");
    b.local->values[key] = recordText(1, "BBBB-writer", "\"ocean\"");
    // Both records have revision 1, so the writer decides and BBBB beats AAAA. The start of b has
    // to leave its record in the cloud, the only place where a can learn of it.
    a.start();
    b.start();
    // The shared cloud side reports to the last machine that registered; the first merges as
    // its own report would make it.
    a.sync->mergeSyncedPreferences({key});
    EXPECT_EQ(a.sync->value<std::string>("lorvane.background"), "ocean");
    EXPECT_EQ(b.sync->value<std::string>("lorvane.background"), "ocean");
    EXPECT_EQ(a.observed, 1);
    // The record of b had won from the outset, so nothing changed for its observer.
    EXPECT_EQ(b.observed, 0);
}

TEST(PreferenceSyncTest, NothingIsWrittenThatCannotBeWrittenWhole) {
    struct Case {
        const char* name;
        std::string writer;
        std::optional<std::string> cloudBytes;
        std::size_t valueLength;
    };
    // The first value gains two quotes as JSON: 32767 + 2 = 32769 bytes, one over the bound. The
    // unreadable record must survive, since overwriting it would destroy data this program cannot
    // interpret.
    const Case cases[] = {
        {"value over 32768 bytes once encoded", "AAAA-writer", std::nullopt, 32767},
        {"unreadable cloud record", "AAAA-writer", std::string("{not json"), 3},
        {"writer over 128 bytes", std::string(129, 'w'), std::nullopt, 3},
        {"empty writer", "", std::nullopt, 3},
    };
    for (const Case& c : cases) {
        auto cloud = std::make_shared<MemoryCloud>();
        if (c.cloudBytes) cloud->storage.values[key] = *c.cloudBytes;
        Machine machine(cloud, c.writer);
        auto& sync = machine.start();
        sync.set(std::string(c.valueLength, 'x'), "lorvane.background");
        EXPECT_FALSE(machine.local->values.contains(key)) << c.name;
        // Indexing adds an empty entry for a missing key, which is why a case without cloud bytes
        // is compared with an empty string.
        EXPECT_EQ(cloud->storage.values[key], c.cloudBytes.value_or("")) << c.name;
        if (!c.cloudBytes) cloud->storage.values.erase(key);
    }
}

TEST(PreferenceSyncTest, RemovingWritesATombstoneThatTravels) {
    auto cloud = std::make_shared<MemoryCloud>();
    Machine machine(cloud);
    auto& sync = machine.start();
    sync.set(std::string("aurora"), "lorvane.background");
    sync.remove("lorvane.background");
    EXPECT_TRUE(sync.isRemoved("lorvane.background"));
    EXPECT_EQ(sync.value<std::string>("lorvane.background"), std::nullopt);
    // The set made revision 1 and the removal revision 2. The tombstone has to outrank the old
    // value, or another machine's copy of it would bring the preference back.
    EXPECT_EQ(PreferenceRecord::decoded(cloud->storage.values[key]), PreferenceRecord(2, "AAAA-writer", std::nullopt));
    // Only names handed to the constructor are synced; setting another one leaves no record in the
    // cloud.
    sync.set(std::string("x"), "unregistered");
    EXPECT_FALSE(cloud->storage.values.contains(std::string(PreferenceSync::prefix) + "unregistered"));
}

TEST(PreferenceSyncTest, SignedOutValuesStayLocalOnlyWhileAMarkerIsStored) {
    auto cloud = std::make_shared<MemoryCloud>();
    Machine machine(cloud, "AAAA-writer", PreferenceAccountIdentity::unavailable());
    machine.local->values[PreferenceSync::accountKey] = "marker-1";
    machine.local->values[key] = recordText(2, "AAAA-writer", "\"jade\"");
    auto& sync = machine.start();
    EXPECT_EQ(sync.issue(), PreferenceCloudIssue::accountUnavailable);
    EXPECT_EQ(sync.value<std::string>("lorvane.background"), "jade");
    // This raises the local record from revision 2 to 3 although the cloud is out of reach, which
    // decides the merge below.
    sync.set(std::string("ocean"), "lorvane.background");
    EXPECT_EQ(sync.value<std::string>("lorvane.background"), "ocean");
    EXPECT_FALSE(cloud->storage.values.contains(key));

    // Signing in to the same account later merges both sides by the winner rule.
    cloud->storage.values[key] = recordText(2, "ZZZZ-other", "\"aurora\"");
    machine.identity = PreferenceAccountIdentity::account("marker-1");
    // The report names no keys, yet the preference is merged because the account is back. Revision
    // 3 beats the cloud's 2; had the local edit kept revision 2, ZZZZ would have won over AAAA.
    cloud->onChange({});
    EXPECT_EQ(sync.issue(), std::nullopt);
    EXPECT_EQ(sync.value<std::string>("lorvane.background"), "ocean");
    EXPECT_EQ(cloud->storage.values[key], machine.local->values[key]);

    // With neither an account nor a stored marker, nothing tells whose record this is, so start
    // removes it from the local side.
    Machine withoutMarker(std::make_shared<MemoryCloud>(), "AAAA-writer", PreferenceAccountIdentity::unavailable());
    withoutMarker.local->values[key] = recordText(2, "AAAA-writer", "\"jade\"");
    withoutMarker.start();
    EXPECT_FALSE(withoutMarker.local->values.contains(key));
}

TEST(PreferenceSyncTest, AnotherAccountWhileRunningStopsAllSyncing) {
    auto cloud = std::make_shared<MemoryCloud>();
    Machine machine(cloud);
    auto& sync = machine.start();
    sync.set(std::string("jade"), "lorvane.background");
    // Assigning the member does nothing by itself; the sync notices the other account when the
    // next report makes it ask again.
    machine.identity = PreferenceAccountIdentity::account("marker-2");
    cloud->onChange({key});
    EXPECT_EQ(sync.issue(), PreferenceCloudIssue::accountChanged);
    EXPECT_EQ(sync.value<std::string>("lorvane.background"), std::nullopt);
    // Copied after the report, so the comparison shows only what the following set does. That set
    // must reach neither side, or one account's choice would end up in another's.
    const auto cloudBefore = cloud->storage.values;
    sync.set(std::string("ocean"), "lorvane.background");
    EXPECT_EQ(cloud->storage.values, cloudBefore);
    EXPECT_FALSE(machine.local->values.contains(key));
}

TEST(PreferenceSyncTest, TheAccountMarkerFollowsTheIdentityTokenByteForByte) {
    lorvane::platform::Defaults defaults;
    EXPECT_EQ(preferenceAccountMarker(std::nullopt, defaults), PreferenceAccountIdentity::unavailable());
    // Tokens are opaque: bytes that look like an archive are compared, never decoded.
    const std::string token("bplist00\x00\xD4\x01\x02", 12);
    const auto first = preferenceAccountMarker(token, defaults);
    ASSERT_NE(first.asAccount(), nullptr);
    EXPECT_EQ(preferenceAccountMarker(token, defaults), first);
    // One more zero byte is enough for another marker; a comparison that stopped at a zero byte
    // would take both tokens for the same.
    const auto other = preferenceAccountMarker(token + std::string(1, '\0'), defaults);
    EXPECT_NE(other, first);
    // The newer token has replaced the first one, so the next comparison is made against the
    // account seen last.
    EXPECT_EQ(defaults.data(PreferenceSync::archivedAccountTokenKey), token + std::string(1, '\0'));
}

}  // namespace
}  // namespace preference_sync_test
}  // namespace tamsel
