// The settings document in its three places, the documents it refuses to read or write, and the
// synced background applied on load and published on save.
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Lorvane/storage/CoderError.h"
#include "Lorvane/storage/SettingsStore.h"
#include "StoreTestSupport.h"
#include "TamselPreferences/PreferenceSync.h"

namespace lorvane::test {
namespace settings_store_test {
namespace {

// One number feeds the identifier, the song and the date, so the same n gives the same entry
// again. The equality checks on whole documents need that.
RatingMutation mutation(int n) {
    return RatingMutation{uuid(n), songID(n), TrackAffinity::liked, TrackAffinity::liked, Date(n)};
}

// The entries are numbered from 0, so withOutbox(2) holds mutation(0) and mutation(1). All other
// fields keep their defaults, which leaves the length of the outbox as the one thing that tells
// two such documents apart.
SettingsEnvelope withOutbox(std::size_t count) {
    SettingsEnvelope envelope;
    for (std::size_t i = 0; i < count; ++i) envelope.outbox.push_back(mutation(static_cast<int>(i)));
    return envelope;
}

// Turns whatever the body throws into a word the case tables can compare. An exception of a type
// not caught here passes through and fails the test.
std::string errorOf(const std::function<void()>& body) {
    try {
        body();
    } catch (const CoderError& error) {
        // A coder error other than coderReadCorrupt answers "invalidValue", whatever its case.
        return error.errorCase() == CoderError::Case::coderReadCorrupt ? "readCorrupt" : "invalidValue";
    } catch (const SettingsStore::StoreError&) {
        // The case of the store's own error is not looked at: any StoreError answers with this
        // word.
        return "unsupportedVersion";
    } catch (const json::DecodingError&) {
        return "decoding";
    }
    return "none";
}

// All three stores are handed the same defaults object, so a store that wrote to or read from the
// wrong place would show up in it.
TEST(SettingsStoreTest, EachPlaceKeepsTheDocumentAndNoOther) {
    ScratchFolder scratch;
    platform::Defaults defaults(scratch.path() / "Preferences", "org.lorvane.Lorvane");
    SettingsEnvelope envelope;
    envelope.settings.syncLikes = true;
    envelope.ratingsSyncedAt = Date(12.5);

    SettingsStore inDefaults(SettingsStore::Location::standardDefaults(), nullptr, {&defaults, std::nullopt, nullptr});
    inDefaults.save(envelope, false);
    EXPECT_EQ(defaults.data(SettingsStore::defaultsKey), json::encodeText(envelope));
    // A second object over the same folder and name must read the same bytes, so the document has
    // to be visible beyond the object the store wrote through.
    EXPECT_EQ(platform::Defaults(scratch.path() / "Preferences", "org.lorvane.Lorvane").data(SettingsStore::defaultsKey),
              json::encodeText(envelope));
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "Preferences" / SettingsStore::fileName));

    // Neither "new" nor "folder" exists yet: the save has to create both levels before it can
    // write.
    SettingsStore inFile(SettingsStore::Location::folder(scratch.path() / "new" / "folder"), nullptr, {&defaults, std::nullopt, nullptr});
    // The document now differs from the one held in the defaults. Without this change the
    // inequality below could not tell whether the file store had also written there.
    envelope.settings.syncDislikes = true;
    inFile.save(envelope, false);
    EXPECT_EQ(ScratchFolder::read(scratch.path() / "new" / "folder" / SettingsStore::fileName), json::encodeText(envelope));
    EXPECT_EQ(inFile.load(false), envelope);
    EXPECT_NE(defaults.data(SettingsStore::defaultsKey), json::encodeText(envelope));

    SettingsStore inMemory(SettingsStore::Location::inMemory(), nullptr, {&defaults, std::nullopt, nullptr});
    // The defaults hold a saved document at this point, yet the memory store answers the first run
    // one, so it does not fall back on them.
    EXPECT_EQ(inMemory.load(true), SettingsEnvelope::firstRun(true));
    inMemory.save(envelope, false);
    EXPECT_EQ(inMemory.load(false), envelope);
}

TEST(SettingsStoreTest, NothingStoredGivesTheFirstRunDocumentAndWritesNothing) {
    ScratchFolder scratch;
    SettingsStore store(SettingsStore::Location::folder(scratch.path() / "settings"), nullptr, {});
    // The order matters: had the load with false stored its document, the load with true would
    // read importLibrary back as false and fail.
    for (bool importLibrary : {false, true}) {
        const SettingsEnvelope envelope = store.load(importLibrary);
        EXPECT_EQ(envelope.settings.importLibrary, importLibrary);
        EXPECT_TRUE(envelope.settings.continuesWithStation);
        EXPECT_FALSE(envelope.settings.syncLikes || envelope.settings.syncDislikes ||
                     envelope.settings.contributesToListeningHistory);
    }
    // Not even the folder may appear, since load has no reason to prepare a place it does not
    // write to.
    EXPECT_FALSE(std::filesystem::exists(scratch.path() / "settings"));
}

TEST(SettingsStoreTest, StoredDocumentsThatDoNotLoad) {
    // A fragment without outer braces, to be spliced after the version. Each case adds its own
    // outbox, or leaves it out.
    const std::string settings =
        R"("settings":{"importLibrary":true,"syncLikes":false,"syncDislikes":false,"background":"jade","contributesToListeningHistory":false,"continuesWithStation":true})";
    // Encoded directly because the store's own save refuses 129 entries and could not produce this
    // file.
    std::string outbox129 = json::encodeText(withOutbox(129));
    // The padding alone is 262145 bytes, one over the limit, so the file is too large whatever the
    // other fields add.
    std::string largeFile = R"({"version":1,)" + settings + R"(,"outbox":[],"pad":")" + std::string(262145, ' ') + "\"}";
    struct Case {
        const char* name;
        std::string document;
        std::string error;
    };
    const Case cases[] = {
        {"without the two notice flags", R"({"version":1,)" + settings + R"(,"outbox":[]})", "none"},
        {"without an outbox", R"({"version":1,)" + settings + "}", "decoding"},
        {"version 2", R"({"version":2,)" + settings + R"(,"outbox":[]})", "unsupportedVersion"},
        {"128 pending writes", json::encodeText(withOutbox(128)), "none"},
        {"129 pending writes", outbox129, "readCorrupt"},
        {"over 262144 bytes", largeFile, "readCorrupt"},
        {"not JSON", "{", "decoding"},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        ScratchFolder::write(scratch.path() / SettingsStore::fileName, c.document);
        SettingsStore store(SettingsStore::Location::folder(scratch.path()), nullptr, {});
        EXPECT_EQ(errorOf([&] { store.load(false); }), c.error) << c.name;
        // Loading leaves the bytes alone in every case: a refused document is neither repaired nor
        // removed, and one that loads without the notice flags is not rewritten with them.
        EXPECT_EQ(ScratchFolder::read(scratch.path() / SettingsStore::fileName), c.document) << c.name;
    }
}

TEST(SettingsStoreTest, DocumentsThatAreNotWritten) {
    SettingsEnvelope version2;
    version2.version = 2;
    SettingsEnvelope invalidSong = withOutbox(1);
    // The single entry stays in the outbox with an empty song identifier, so the refusal comes
    // from the entry's content and not from the count.
    invalidSong.outbox[0].songID.rawValue.clear();
    struct Case {
        const char* name;
        SettingsEnvelope envelope;
        std::string error;
    };
    const Case cases[] = {
        {"version 2", version2, "unsupportedVersion"},
        {"128 pending writes", withOutbox(128), "none"},
        {"129 pending writes", withOutbox(129), "invalidValue"},
        {"an invalid song", invalidSong, "invalidValue"},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        SettingsStore store(SettingsStore::Location::folder(scratch.path()), nullptr, {});
        EXPECT_EQ(errorOf([&] { store.save(c.envelope, false); }), c.error) << c.name;
        // The folder is new for each case, so the file exists exactly when this save succeeded. A
        // refusal must come before anything is created.
        EXPECT_EQ(std::filesystem::exists(scratch.path() / SettingsStore::fileName), c.error == "none") << c.name;
    }
}

TEST(SettingsStoreTest, StagedWritesNeverPutAnOlderDocumentOverANewerOne) {
    struct Case {
        const char* name;
        // Which staged writes run, in this order: 0 the older, 1 the newer, 2 a save after both.
        std::vector<int> order;
        int expected;
    };
    const Case cases[] = {
        {"in order", {0, 1}, 1},
        {"the newer first", {1, 0}, 1},
        {"a save lands before both", {2, 0, 1}, 2},
        // The newer one was made from it and holds its change.
        {"only the older, which puts down the newer", {0}, 1},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        SettingsStore store(SettingsStore::Location::folder(scratch.path()), nullptr, {});
        // The documents hold one, two and three entries, and a case's expected value is an index
        // into them: expected 1 means the document with two entries.
        const SettingsEnvelope documents[] = {withOutbox(1), withOutbox(2), withOutbox(3)};
        // Braced initializers are evaluated left to right, so documents[0] is staged first and is
        // the older one. Both are staged before any write runs, which leaves the run order free to
        // differ from the staging order.
        std::vector<std::function<void()>> writes = {store.stage(documents[0]).write,
                                                    store.stage(documents[1]).write};
        // Staging writes nothing yet.
        EXPECT_FALSE(std::filesystem::exists(scratch.path() / SettingsStore::fileName)) << c.name;
        // For {2, 0, 1} the save puts down three entries first, then both staged writes run and
        // must leave them in place.
        for (int step : c.order) {
            if (step == 2) {
                store.save(documents[2], false);
            } else {
                writes[static_cast<std::size_t>(step)]();
            }
        }
        EXPECT_EQ(store.load(false), documents[c.expected]) << c.name;
    }
    // A staged document the store refuses throws at once.
    ScratchFolder scratch;
    SettingsStore store(SettingsStore::Location::folder(scratch.path()), nullptr, {});
    EXPECT_EQ(errorOf([&] { store.stage(withOutbox(129)); }), "invalidValue");
}

// Plays both the local and the cloud side of the sync. setData does not call the handler, so a
// test that edits values directly must call onChange itself to announce a change from elsewhere.
class MemorySide final : public tamsel::PreferenceCloudStorage {
public:
    // A missing key answers nullopt, which stays distinct from a key stored with empty text.
    std::optional<std::string> data(const std::string& key) override {
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
    }
    void setData(const std::string& bytes, const std::string& key) override { values[key] = bytes; }
    void removeData(const std::string& key) override { values.erase(key); }
    void setOnExternalChange(ChangeHandler handler) override { onChange = std::move(handler); }
    std::optional<tamsel::PreferenceCloudIssue> issue() const override { return std::nullopt; }
    void synchronize() override {}
    std::map<std::string, std::string> values;
    ChangeHandler onChange;
};

TEST(SettingsStoreTest, TheSyncedBackgroundOverridesOnLoadAndIsPublishedOnlyWhenAsked) {
    ScratchFolder scratch;
    auto local = std::make_shared<MemorySide>();
    auto cloud = std::make_shared<MemorySide>();
    // Declared before the store, which is given its address, so it is destroyed after the store.
    tamsel::PreferenceSync sync(local, cloud, {SettingsStore::backgroundKey}, "writer",
                                tamsel::PreferenceAccountIdentity::isolated());
    SettingsStore store(SettingsStore::Location::folder(scratch.path()), &sync, {});
    std::vector<AppBackground> arrived;
    store.onBackgroundChange = [&](AppBackground background) { arrived.push_back(background); };

    SettingsEnvelope envelope;
    envelope.settings.background = AppBackground::jade;
    store.save(envelope, false);
    // The save with false reached only the file; the cloud side stays empty until a save asks to
    // publish.
    EXPECT_TRUE(cloud->values.empty());
    store.save(envelope, true);
    EXPECT_EQ(sync.value<AppBackground>(SettingsStore::backgroundKey), AppBackground::jade);

    const std::string key = std::string(tamsel::PreferenceSync::prefix) + SettingsStore::backgroundKey;
    // The value is JSON text, so the quotes around ocean belong to it.
    cloud->values[key] = tamsel::PreferenceRecord(9, "other", "\"ocean\"").encoded();
    cloud->onChange({key});
    // Exactly one arrival: publishing jade above did not come back as a change of its own.
    EXPECT_EQ(arrived, std::vector<AppBackground>{AppBackground::ocean});
    // The last save wrote jade to the file, so ocean can only come from the sync.
    EXPECT_EQ(store.load(false).settings.background, AppBackground::ocean);

    // A record without a value still counts as an answer: load gives none and does not return to
    // the jade that was saved.
    cloud->values[key] = tamsel::PreferenceRecord(10, "other", std::nullopt).encoded();
    cloud->onChange({key});
    EXPECT_EQ(store.load(false).settings.background, AppBackground::none);
    EXPECT_EQ(arrived.back(), AppBackground::none);
}

}  // namespace
}  // namespace settings_store_test
}  // namespace lorvane::test
