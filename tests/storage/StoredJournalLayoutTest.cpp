// The journal text the store keeps laid out in padded blocks: each patched text must read back as
// the journal it stands for, at its old length, and a change that does not fit must be refused.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <tuple>

#include "Lorvane/storage/StoredJournalLayout.h"
#include "StoreTestSupport.h"

namespace lorvane {
namespace stored_journal_layout_test {
namespace {

using namespace test;

UserSnapshot withPreferences(int count) {
    UserSnapshot snapshot;
    for (int n = 0; n < count; ++n) snapshot.preferences.push_back(preference(2 * n + 10));
    for (int n = 0; n < count / 4; ++n) snapshot.history.push_back(session(n));
    return snapshot;
}

// The text `layout` writes piece by piece for `journal`; nothing when it refuses.
std::optional<std::string> written(const StoredJournalLayout& layout, const UserCloudJournal& journal) {
    std::string text;
    if (!layout.write(journal, [&text](std::string_view piece) { text += piece; })) return std::nullopt;
    return text;
}

std::string applied(std::string text, const std::vector<StoredJournalLayout::Patch>& patches) {
    for (const auto& patch : patches) {
        EXPECT_LE(patch.offset + patch.bytes.size(), text.size());
        text.replace(patch.offset, patch.bytes.size(), patch.bytes);
    }
    return text;
}

TEST(StoredJournalLayout, LaidOutTextReadsBackAsTheJournal) {
    UserCloudJournal journal(uuid(1));
    EXPECT_EQ(json::decodeText<UserCloudJournal>(StoredJournalLayout::layOut(journal).first), journal);
    journal.capture(UserSnapshot{}, withPreferences(200));
    journal.bind("account \"quoted\"");
    EXPECT_EQ(json::decodeText<UserCloudJournal>(StoredJournalLayout::layOut(journal).first), journal);
    // With the changes a merge took in and no upload took yet, in one text whatever their order.
    journal.notUploaded = {UserCloudIdentity::preference(songID(12)), UserCloudIdentity::preference(songID(10))};
    const std::string text = StoredJournalLayout::layOut(journal).first;
    EXPECT_EQ(json::decodeText<UserCloudJournal>(text), journal);
    EXPECT_NE(text.find(R"("notUploaded":[{"preference":{"_0":{"rawValue":"10",)"), std::string::npos) << text.substr(text.size() - 300);
}

TEST(StoredJournalLayout, SmallChangesRewriteOnlyTheirBlocks) {
    const UserSnapshot base = withPreferences(200);
    struct Case {
        const char* name;
        std::function<void(UserSnapshot&)> change;
    };
    const Case cases[] = {
        {"one changed preference", [](UserSnapshot& s) {
             TrackPreference edited = s.preferences[100];
             edited.affinity = TrackAffinity::disliked;
             s.preferences.set(100, std::move(edited));
         }},
        {"a new first record", [](UserSnapshot& s) { s.discoveryChoices.push_back(DiscoveryChoice::learning(true)); }},
        {"a new record in the middle", [](UserSnapshot& s) { s.preferences.push_back(preference(211)); }},
        {"a new last record", [](UserSnapshot& s) { s.preferences.push_back(preference(999'999)); }},
        {"deletions", [](UserSnapshot& s) { s.preferences = std::vector<TrackPreference>(s.preferences.begin() + 3, s.preferences.end()); }},
        {"nothing", [](UserSnapshot&) {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserCloudJournal before(uuid(1));
        before.capture(UserSnapshot{}, base);
        const auto [text, layout] = StoredJournalLayout::layOut(before);

        UserSnapshot changed = base;
        c.change(changed);
        UserCloudJournal after = before;
        const auto placements = after.capture(base, changed);
        const auto patch = layout.patch(before, after);
        ASSERT_TRUE(patch);
        // Told where the capture put its records, the layout writes what comparing both journals gives.
        const auto placed = layout.patch(after, placements);
        ASSERT_TRUE(placed);
        ASSERT_EQ(placed->first.size(), patch->first.size());
        for (std::size_t index = 0; index < patch->first.size(); ++index) {
            EXPECT_EQ(placed->first[index].offset, patch->first[index].offset);
            EXPECT_EQ(placed->first[index].bytes, patch->first[index].bytes);
        }
        std::size_t written = 0;
        for (const auto& p : patch->first) written += p.bytes.size();
        EXPECT_LT(written * 10, text.size());

        const std::string patched = applied(text, patch->first);
        EXPECT_EQ(patched.size(), text.size());
        EXPECT_EQ(json::decodeText<UserCloudJournal>(patched), after);

        // The layout that results serves the next change as well.
        UserSnapshot again = changed;
        {
            TrackPreference last = again.preferences.back();
            last.affinity = TrackAffinity::disliked;
            again.preferences.set(again.preferences.size() - 1, std::move(last));
        }
        UserCloudJournal third = after;
        const auto thirdPlacements = third.capture(changed, again);
        const auto next = patch->second.patch(after, third);
        ASSERT_TRUE(next);
        EXPECT_EQ(json::decodeText<UserCloudJournal>(applied(patched, next->first)), third);
        const auto nextPlaced = placed->second.patch(third, thirdPlacements);
        ASSERT_TRUE(nextPlaced);
        EXPECT_EQ(json::decodeText<UserCloudJournal>(applied(patched, nextPlaced->first)), third);
    }
}

// The text an earlier run laid out and patched gives back its blocks, which then patch it as the
// layout that run kept would have; a text that is not this journal's gives back nothing.
TEST(StoredJournalLayout, ALaidOutTextGivesBackItsLayout) {
    const UserSnapshot base = withPreferences(200);
    UserCloudJournal journal(uuid(1));
    journal.capture(UserSnapshot{}, base);
    auto [text, layout] = StoredJournalLayout::layOut(journal);
    // Patched once, so the first block no longer holds what the first layout put there.
    UserSnapshot changed = base;
    changed.preferences = std::vector<TrackPreference>(base.preferences.begin() + 3, base.preferences.end());
    UserCloudJournal after = journal;
    after.capture(base, changed);
    const auto first = layout.patch(journal, after);
    ASSERT_TRUE(first);
    text = applied(text, first->first);

    const auto recovered = StoredJournalLayout::recover(text, after);
    ASSERT_TRUE(recovered);
    EXPECT_EQ(recovered->size(), text.size());
    // Both the kept layout and the one found again write the very text the patches left.
    EXPECT_EQ(written(*recovered, after), text);
    EXPECT_EQ(written(first->second, after), text);
    // A journal of more records, or in another frame, is refused.
    UserSnapshot longer = changed;
    longer.preferences.push_back(preference(999'999));
    UserCloudJournal grown = after;
    grown.capture(changed, longer);
    EXPECT_FALSE(written(*recovered, grown));
    UserCloudJournal bound = after;
    bound.bind("someone");
    EXPECT_FALSE(written(*recovered, bound));
    UserSnapshot next = changed;
    next.preferences.push_back(preference(211));
    next.discoveryChoices.push_back(DiscoveryChoice::learning(true));
    UserCloudJournal third = after;
    third.capture(changed, next);
    const auto kept = first->second.patch(after, third);
    const auto found = recovered->patch(after, third);
    ASSERT_TRUE(kept);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->first.size(), kept->first.size());
    for (std::size_t index = 0; index < kept->first.size(); ++index) {
        EXPECT_EQ(found->first[index].offset, kept->first[index].offset);
        EXPECT_EQ(found->first[index].bytes, kept->first[index].bytes);
    }
    EXPECT_EQ(json::decodeText<UserCloudJournal>(applied(text, found->first)), third);

    UserCloudJournal otherDevice = after;
    otherDevice.deviceID = uuid(2);
    struct Row {
        const char* name;
        std::string text;
        const UserCloudJournal& journal;
    };
    const Row rows[] = {
        {"another journal's records", text, third},
        {"another device", text, otherDevice},
        {"cut short", text.substr(0, text.size() - 1), after},
        {"a record changed behind the layout", applied(text, kept->first), after},
    };
    for (const auto& row : rows) EXPECT_FALSE(StoredJournalLayout::recover(row.text, row.journal)) << row.name;
}

TEST(StoredJournalLayout, ChangesThatDoNotFitAreRefused) {
    const UserSnapshot base = withPreferences(50);
    UserCloudJournal before(uuid(1));
    before.capture(UserSnapshot{}, base);
    const auto layout = StoredJournalLayout::layOut(before).second;

    struct Case {
        const char* name;
        std::function<void(UserCloudJournal&)> change;
    };
    const Case cases[] = {
        {"account bound", [](UserCloudJournal& j) { j.bind("someone"); }},
        {"a block outgrows its room",
         [&](UserCloudJournal& j) {
             UserSnapshot grown = base;
             const Track& track = grown.preferences[10].track;
             TrackPreference edited = grown.preferences[10];
             edited.track = Track(Track::Parts{.id = track.id, .title = std::string(8000, 'x'), .artist = track.artist,
                                               .album = track.album, .duration = track.duration});
             grown.preferences.set(10, std::move(edited));
             j.capture(base, grown);
         }},
        {"everything changed",
         [&](UserCloudJournal& j) {
             UserSnapshot all = base;
             std::vector<TrackPreference> items = all.preferences.toVector();
             for (auto& p : items) p.affinity = TrackAffinity::disliked;
             all.preferences = std::move(items);
             j.capture(base, all);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserCloudJournal after = before;
        c.change(after);
        EXPECT_FALSE(layout.patch(before, after));
    }

    // Placements that cannot come from the laid-out journal: the text would not match the records.
    UserSnapshot more = base;
    more.preferences.push_back(preference(999'999));
    UserCloudJournal grown = before;
    grown.capture(base, more);
    EXPECT_FALSE(layout.patch(grown, {}));
    EXPECT_FALSE(layout.patch(before, {{before.replica.records().size(), false}}));
}

// Saves in a row by one store write the journal in place; another connection reads every one back.
// Every other save also brings a new library date, which rewrites the row whole: the journal
// written with it keeps the layout, and the saves after it patch it in place again.
TEST(StoredJournalLayout, StoreWritesSmallChangesInPlace) {
    StoreFolder folder;
    auto store = folder.open();
    UserSnapshot snapshot = withPreferences(100);
    store->save(snapshot);
    const auto storedLength = [&] {
        auto select = folder.inspect().prepare("SELECT length(cloudJournal) FROM StorageMetadataRecord");
        select.step();
        return select.int64(0);
    };
    const auto length = storedLength();

    for (int round = 0; round < 5; ++round) {
        {
            TrackPreference edited = snapshot.preferences[std::size_t(round) * 7];
            edited.affinity = TrackAffinity::disliked;
            snapshot.preferences.set(std::size_t(round) * 7, std::move(edited));
        }
        // Odd songs, spread over the replica's order, so no block runs out of room.
        snapshot.preferences.push_back(preference(40 * round + 11));
        if (round % 2 == 1) snapshot.librarySyncedAt = Date(1'000.0 * round);
        store->save(snapshot);
        EXPECT_EQ(storedLength(), length) << round;
        EXPECT_EQ(folder.open()->loadJournal(), store->loadJournal()) << round;
        EXPECT_EQ(folder.open()->load().librarySyncedAt, snapshot.librarySyncedAt) << round;
    }
    snapshot.librarySyncedAt.reset();
    store->save(snapshot);
    EXPECT_EQ(storedLength(), length);
    EXPECT_EQ(folder.open()->loadJournal(), store->loadJournal());
    EXPECT_EQ(folder.open()->load(), snapshot);
}

// Likes of songs that are neighbours in the journal's order, one save each right after the
// journal was written whole (as an import leaves it): each outgrows its block in turn and takes
// the room its neighbours spare, so every save rewrites a few blocks of the text in place, and
// the file keeps its pages. Measured on the stored text itself: its length and the bytes changed.
TEST(StoredJournalLayout, NeighbouringLikesAfterAWholeWriteStayInPlace) {
    StoreFolder folder;
    auto store = folder.open();
    UserSnapshot snapshot = withPreferences(1'500);
    store->save(snapshot);
    const auto storedText = [&] {
        auto select = folder.inspect().prepare("SELECT cloudJournal FROM StorageMetadataRecord");
        select.step();
        return std::string(select.bytes(0));
    };
    const auto settledPages = [&] {
        auto database = folder.inspect();
        database.checkpointAndEmptyLog();
        return database.pragmaInteger("page_count");
    };
    std::string text = storedText();
    const auto pages = settledPages();
    // Ids "5000" on sort right after the stored "500", all into one block.
    for (int like = 0; like < 12; ++like) {
        SCOPED_TRACE("like " + std::to_string(like));
        snapshot.preferences.push_back(preference(5'000 + like));
        store->save(snapshot);
        const std::string now = storedText();
        ASSERT_EQ(now.size(), text.size());
        std::size_t changed = 0;
        for (std::size_t at = 0; at < now.size(); ++at) changed += now[at] != text[at];
        EXPECT_LT(changed, std::size_t(32) << 10);
        text = now;
        EXPECT_EQ(json::decodeText<UserCloudJournal>(text), store->loadJournal());
    }
    EXPECT_LE(settledPages(), pages + 8);
    EXPECT_EQ(folder.open()->load(), snapshot);
}

// A seeded run of random edits, each captured into the journal and patched into the stored text
// when it fits (laid out again when it does not): after every step the text reads as exactly the
// journal a whole rewrite gives. The seed is printed with a failure, so a run can be repeated.
TEST(StoredJournalLayout, RandomEditsPatchToWhatAWholeRewriteGives) {
    for (const unsigned seed : {1u, 2u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        const auto pick = [&random](std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(random); };
        UserSnapshot current = withPreferences(60);
        UserCloudJournal journal(uuid(1));
        journal.capture(UserSnapshot{}, current);
        std::string text;
        StoredJournalLayout layout;
        std::tie(text, layout) = StoredJournalLayout::layOut(journal);
        int nextSong = 10'000;
        int nextSession = 1'000;
        int nextPlaylist = 0;
        std::size_t patched = 0;
        std::size_t laidOut = 0;
        const std::function<void(UserSnapshot&)> edits[] = {
            // A like of a new song, or of one already marked.
            [&](UserSnapshot& s) { s.preferences.push_back(preference(nextSong++)); },
            [&](UserSnapshot& s) {
                if (s.preferences.empty()) return;
                const std::size_t at = pick(s.preferences.size());
                TrackPreference edited = s.preferences[at];
                edited.affinity = edited.affinity == TrackAffinity::liked ? TrackAffinity::neutral : TrackAffinity::liked;
                edited.affinityUpdatedAt = Date(static_cast<double>(nextSong++));
                s.preferences.set(at, std::move(edited));
            },
            // A rest, which grows the record.
            [&](UserSnapshot& s) {
                if (s.preferences.empty()) return;
                const std::size_t at = pick(s.preferences.size());
                TrackPreference rested = s.preferences[at];
                rested.rest(Date(static_cast<double>(nextSong++)));
                s.preferences.set(at, std::move(rested));
            },
            // An unmarked song forgotten.
            [&](UserSnapshot& s) {
                if (s.preferences.empty()) return;
                std::vector<TrackPreference> kept = s.preferences.toVector();
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(pick(kept.size())));
                s.preferences = std::move(kept);
            },
            // Playlist edits: a new one, songs added to one (a record growing past its block's room).
            [&](UserSnapshot& s) { s.playlists.push_back(playlist(nextPlaylist++)); },
            [&](UserSnapshot& s) {
                if (s.playlists.empty()) return;
                const std::size_t at = pick(s.playlists.size());
                LocalPlaylist& edited = s.playlists.edit()[at];
                const std::size_t added = 1 + pick(30);
                for (std::size_t n = 0; n < added; ++n) edited.entries.push_back(QueueEntry{UUID::random(random), song(nextSong++)});
            },
            // History appends, one or a burst across blocks.
            [&](UserSnapshot& s) {
                const std::size_t added = 1 + pick(40);
                for (std::size_t n = 0; n < added; ++n) s.history.push_back(session(nextSession++));
            },
        };
        for (int step = 0; step < 60; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            UserSnapshot next = current;
            const std::size_t steps = 1 + pick(3);
            for (std::size_t n = 0; n < steps; ++n) edits[pick(std::size(edits))](next);
            const auto placements = journal.capture(current, next);
            current = std::move(next);
            if (auto patch = layout.patch(journal, placements)) {
                text = applied(std::move(text), patch->first);
                layout = std::move(patch->second);
                ++patched;
            } else {
                std::tie(text, layout) = StoredJournalLayout::layOut(journal);
                ++laidOut;
            }
            ASSERT_EQ(text.size(), layout.size());
            // Made afresh from the layout, the text is the one patched in place, byte for byte.
            ASSERT_EQ(written(layout, journal), text);
            const auto rewritten = json::decodeText<UserCloudJournal>(StoredJournalLayout::layOut(journal).first);
            ASSERT_EQ(json::decodeText<UserCloudJournal>(text), rewritten);
            ASSERT_EQ(rewritten, journal);
        }
        // Both ways were taken: the run patched in place and grew past the spare room.
        EXPECT_GT(patched, 0u);
        EXPECT_GT(laidOut, 0u);
    }
}

}  // namespace
}  // namespace stored_journal_layout_test
}  // namespace lorvane
