// The streamed read of a whole store against the exact one, on the same files: the same lists in
// the same order, and every store it cannot vouch for left to the exact read, with a line in the
// log; and the decoding helpers' queue, which must end cleanly however a job ends.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "LorvaneCore/foundation/RecordingLogSink.h"
#include "Lorvane/storage/BatchDecoder.h"
#include "Lorvane/storage/ExactLoad.h"
#include "Lorvane/storage/IdentityHashes.h"
#include "Lorvane/storage/StoreContext.h"
#include "Lorvane/storage/StreamedLoad.h"
#include "Platform/sqlite/Transaction.h"
#include "StoreTestSupport.h"

namespace lorvane {
namespace streamed_load_test {
namespace {

using namespace test;

// Enough songs for many batches, so helpers decode while the rows are still read.
constexpr int songs = 1'200;
constexpr std::size_t firstPage = 50;

// The sample user with a long library, written straight into the table: a save of this many
// songs is slow under the sanitizers.
void writeLongStore(const StoreFolder& folder) {
    UserSnapshot written = sampleSnapshot();
    folder.open()->save(written);
    auto database = folder.inspect();
    platform::sqlite::Transaction transaction(database);
    auto insert = database.prepare("INSERT INTO StorageEntityRecord (key, area, identity, position, payload) "
                                   "VALUES (?, 'library', ?, ?, ?)");
    for (int n = static_cast<int>(written.library.size()) + 1; n <= songs; ++n) {
        const std::string identity = resourceIdentity(songID(n));
        insert.bind(1, "library:" + identity).bind(2, identity).bind(3, std::int64_t{n - 1});
        insert.bindBlob(4, json::encodeText(song(n))).run();
    }
    // Rows of an area no list has are passed over by both reads.
    database.execute("INSERT INTO StorageEntityRecord (key, area, identity, position, payload) "
                     "VALUES ('laterArea:x', 'laterArea', 'x', 0, 'not JSON')");
    transaction.commit();
}

struct StoreCase {
    const char* name;
    const char* change;
    // False: the streamed read must leave the store to the exact read, which fails.
    bool streams;
    // False: a row of the first page does not decode, and no first page is read ahead.
    bool firstPageReads = true;
};

const StoreCase storeCases[] = {
    {"as written", "", true},
    {"library reversed in the table", "UPDATE StorageEntityRecord SET position = 5000 - position WHERE area = 'library'", true},
    {"positions shared by runs of rows", "UPDATE StorageEntityRecord SET position = (position * 7919) % 97 WHERE area = 'library'", true},
    {"history and library both out of order",
     "UPDATE StorageEntityRecord SET position = -position WHERE area IN ('library', 'history', 'preferences')", true},
    {"a bad row mid-list", "UPDATE StorageEntityRecord SET payload = '{\"id\": 7}' WHERE area = 'library' AND position = 700", false},
    {"a bad row in the first page", "UPDATE StorageEntityRecord SET payload = 'not JSON' WHERE area = 'library' AND position = 3", false, false},
    {"a bad row early and a bad row late",
     "UPDATE StorageEntityRecord SET payload = '{\"title\": 1}' WHERE area = 'library' AND position IN (5, 1150)", false,
     false},
    {"a repeated identity mid-list",
     "UPDATE StorageEntityRecord SET identity = 'song:catalog:1' WHERE area = 'library' AND position = 1000", false},
};

TEST(StreamedLoad, ReadsEveryStoreAsTheExactReadDoesOrLeavesItToIt) {
    for (const StoreCase& store : storeCases) {
        SCOPED_TRACE(store.name);
        StoreFolder folder;
        writeLongStore(folder);
        if (*store.change) folder.inspect().execute(store.change);

        StoreContext context(folder.inspect(), Log("Storage", nullptr));
        UserSnapshot streamed;
        std::vector<LoadedRow> streamedCredits;
        const auto sink = std::make_shared<RecordingLogSink>();
        const bool streams = StreamedLoad::read(context, streamed, streamedCredits, Log("Storage", sink));
        EXPECT_EQ(streams, store.streams);
        // The slow read is never paid unseen.
        const std::vector<std::string> logged = sink->messages();
        EXPECT_EQ(logged.size(), store.streams ? 0u : 1u);
        for (const std::string& line : logged) EXPECT_TRUE(line.starts_with("Store read again row by row: ")) << line;
        UserSnapshot exact;
        std::vector<LoadedRow> exactCredits;
        // The first page read ahead of the load is the loaded library's first page, or nothing:
        // never other songs in its place.
        const auto aheadSink = std::make_shared<RecordingLogSink>();
        const std::vector<Track> first =
            LocalStore(LocalStore::Location::folder(folder.directory()), [] { return UUID::random(); }, Log("Storage", aheadSink)).firstSongs(firstPage);
        // A first page that cannot be read is said, never passed over without a word.
        const std::vector<std::string> aheadLogged = aheadSink->messages();
        EXPECT_EQ(aheadLogged.size(), store.firstPageReads ? 0u : 1u);
        for (const std::string& line : aheadLogged) {
            EXPECT_TRUE(line.starts_with("Reading the library's first songs ahead of the load failed")) << line;
        }
        if (!store.streams) {
            EXPECT_ANY_THROW(ExactLoad::read(context, exact));
            EXPECT_EQ(first.size(), store.firstPageReads ? firstPage : 0u);
            continue;
        }
        exactCredits = ExactLoad::read(context, exact);
        EXPECT_EQ(streamed.library.size(), static_cast<std::size_t>(songs));
        EXPECT_TRUE(streamed == exact);
        EXPECT_EQ(streamedCredits, exactCredits);
        const std::vector<Track>& library = exact.library;
        EXPECT_EQ(first, std::vector<Track>(library.begin(), library.begin() + firstPage));
    }
}

// The load names the same fault whichever read meets it first.
TEST(StreamedLoad, ALoadReportsTheExactReadsError) {
    StoreFolder folder;
    writeLongStore(folder);
    folder.inspect().execute(
        "UPDATE StorageEntityRecord SET identity = 'song:catalog:1' WHERE area = 'library' AND position = 1000");
    try {
        folder.open()->load();
        ADD_FAILURE() << "loaded a library with a repeated identity";
    } catch (const LocalStore::StoreError& error) {
        EXPECT_EQ(error.errorCase(), LocalStore::StoreError::Case::duplicateSnapshots);
        EXPECT_EQ(error.description(), "The local database contains conflicting records.");
    }
}

// What one streamed read made of a store: whether it streamed, its lists, its credit rows and its
// log lines.
struct StreamedRead {
    bool streamed = false;
    UserSnapshot snapshot;
    std::vector<LoadedRow> creditRows;
    std::vector<std::string> logged;
};

StreamedRead readStreamed(const StoreFolder& folder, std::size_t helpers) {
    StoreContext context(folder.inspect(), Log("Storage", nullptr));
    StreamedRead read;
    const auto sink = std::make_shared<RecordingLogSink>();
    read.streamed = StreamedLoad::read(context, read.snapshot, read.creditRows, Log("Storage", sink), helpers);
    read.logged = sink->messages();
    return read;
}

// The helpers decode the batches in any order and look the identities up as they go: the lists,
// their order and the rows left to the exact read are those of a read on one thread, and so is
// the fault the load then reports.
TEST(StreamedLoad, DecodesWithHelpersAsOnOneThread) {
    struct Case {
        const char* name;
        const char* change;
        bool streams;
    };
    const Case cases[] = {
        {"as written", "", true},
        {"positions shared by runs of rows",
         "UPDATE StorageEntityRecord SET position = (position * 7919) % 97 WHERE area = 'library'", true},
        {"library reversed in the table", "UPDATE StorageEntityRecord SET position = 5000 - position WHERE area = 'library'", true},
        {"a damaged row in the last batch", "UPDATE StorageEntityRecord SET payload = '{\"id\": 7}' WHERE area = 'library' AND position = 1190", false},
        {"a row that is no JSON in the first batch", "UPDATE StorageEntityRecord SET payload = 'not JSON' WHERE area = 'library' AND position = 2", false},
        {"an identity repeated within one batch",
         "UPDATE StorageEntityRecord SET identity = 'song:catalog:600' WHERE area = 'library' AND position = 600", false},
        {"an identity repeated between the first batch and the last",
         "UPDATE StorageEntityRecord SET identity = 'song:catalog:2' WHERE area = 'library' AND position = 1180", false},
        {"an identity repeated in a short list",
         "UPDATE StorageEntityRecord SET identity = (SELECT identity FROM StorageEntityRecord WHERE area = 'playlists' AND "
         "position = 0) WHERE area = 'playlists' AND position = 1",
         false},
    };
    for (const Case& store : cases) {
        SCOPED_TRACE(store.name);
        StoreFolder folder;
        writeLongStore(folder);
        if (*store.change) folder.inspect().execute(store.change);

        const StreamedRead alone = readStreamed(folder, 0);
        const StreamedRead helped = readStreamed(folder, 3);
        EXPECT_EQ(alone.streamed, store.streams);
        EXPECT_EQ(helped.streamed, store.streams);
        EXPECT_EQ(helped.logged, alone.logged);
        if (store.streams) {
            EXPECT_EQ(helped.snapshot.library.size(), static_cast<std::size_t>(songs));
            EXPECT_TRUE(helped.snapshot == alone.snapshot);
            EXPECT_EQ(helped.creditRows, alone.creditRows);
            continue;
        }
        // Left to the exact read, the load names the fault of the first damaged row in list order.
        std::string reported;
        try {
            folder.open()->load();
        } catch (const Error& error) {
            reported = error.description();
        }
        EXPECT_FALSE(reported.empty());
    }
}

TEST(IdentityHashes, TellsEachHashSeenBeforeHoweverFewWereExpected) {
    struct Case {
        const char* name;
        std::size_t expected;
        std::vector<std::size_t> hashes;
        // Whether each insert found its hash new.
        std::vector<bool> fresh;
    };
    std::vector<std::size_t> many(100);
    for (std::size_t n = 0; n < many.size(); ++n) many[n] = n * 16 + 3;
    std::vector<std::size_t> manyAgain = many;
    manyAgain.push_back(many[57]);
    std::vector<bool> allFresh(many.size(), true);
    std::vector<bool> allFreshThenSeen = allFresh;
    allFreshThenSeen.push_back(false);
    const Case cases[] = {
        {"distinct", 4, {1, 2, 3}, {true, true, true}},
        {"one repeated", 4, {5, 9, 5}, {true, true, false}},
        {"sharing the low bits", 4, {0x10, 0x20, 0x30, 0x10}, {true, true, true, false}},
        {"zero taken for one", 4, {0, 1}, {true, false}},
        {"more than expected, across the growths", 0, manyAgain, allFreshThenSeen},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        IdentityHashes hashes(test.expected);
        std::vector<bool> fresh;
        for (std::size_t hash : test.hashes) fresh.push_back(hashes.insert(hash));
        EXPECT_EQ(fresh, test.fresh);
    }
}

TEST(BatchDecoder, RunsEveryJobOnceWhateverItsHelpers) {
    for (const std::size_t helpers : {0u, 1u, 3u}) {
        SCOPED_TRACE(helpers);
        std::vector<std::atomic<int>> runs(500);
        BatchDecoder decoder(helpers);
        for (auto& count : runs) decoder.add([&count] { ++count; });
        decoder.finish();
        for (const auto& count : runs) EXPECT_EQ(count.load(), 1);
    }
}

TEST(BatchDecoder, AFailingJobEndsTheRunWithItsError) {
    for (const std::size_t helpers : {0u, 3u}) {
        SCOPED_TRACE(helpers);
        std::vector<std::atomic<int>> runs(500);
        BatchDecoder decoder(helpers);
        for (std::size_t job = 0; job < runs.size(); ++job) {
            decoder.add([&runs, job] {
                ++runs[job];
                if (job == 100) throw std::runtime_error("row 100");
            });
        }
        try {
            decoder.finish();
            ADD_FAILURE() << "a failed job went unreported";
        } catch (const std::runtime_error& error) {
            EXPECT_STREQ(error.what(), "row 100");
        }
        EXPECT_EQ(runs[100].load(), 1);
        for (const auto& count : runs) EXPECT_LE(count.load(), 1);
    }
}

// A read that fails (an SQLite error mid-pass) leaves the decoder unfinished: it must neither hang
// nor leave a helper running into the lists it wrote.
TEST(BatchDecoder, DroppedUnfinishedItWaitsOnlyForRunningJobs) {
    std::vector<std::atomic<int>> runs(200);
    {
        BatchDecoder decoder(2);
        for (auto& count : runs) decoder.add([&count] { ++count; });
    }
    int ran = 0;
    for (const auto& count : runs) {
        EXPECT_LE(count.load(), 1);
        ran += count.load();
    }
    EXPECT_GT(ran, 0);
}

}  // namespace
}  // namespace streamed_load_test
}  // namespace lorvane
