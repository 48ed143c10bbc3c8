// The recording lookup: answers through library twins, stored copies and facts learned from
// questioned tracks; its cache is rebuilt when the snapshot's library or preferences change.
#include <gtest/gtest.h>

#include <string>

#include "../CoreFixtures.h"
#include "LorvaneCore/model/RecordingLookup.h"

namespace lorvane {
namespace recording_lookup_test {
namespace {

using fixtures::catalogSong;
using fixtures::librarySong;
using fixtures::track;

// Builds small snapshots in memory, asks a RecordingLookup about tracks and checks which stored
// preference answers. Tracks are tied together by their own id, their catalog twin's id or the
// shared ISRC below, and the tests differ in which of these links is present and who brings it. A
// question can itself teach the lookup a fact, so the order of calls inside a test matters, and a
// fresh lookup is made where earlier questions must not count. The rebuild counter, the library
// facts pointer and comparisons with a freshly built lookup show whether the cache was kept,
// followed in place or built again.
constexpr const char* isrc = "USRC17607839";

// The date defaults to 1 for tests where it plays no part. The last two optional fields stay
// empty, so the preference starts out without a rest.
TrackPreference liking(Track song, double at = 1) {
    return TrackPreference{std::move(song), TrackAffinity::liked, Date(at), std::nullopt, std::nullopt};
}

// The result points to a const snapshot, so a test that needs a variation copies it into a new
// UserSnapshot and edits the copy. This gives the lookup a different pointer to compare, as a real
// change would.
std::shared_ptr<const UserSnapshot> snapshotWith(std::vector<Track> library, std::vector<TrackPreference> preferences) {
    auto snapshot = std::make_shared<UserSnapshot>();
    snapshot->library = std::move(library);
    snapshot->preferences = std::move(preferences);
    return snapshot;
}

TEST(RecordingLookup, AFreshLookupBuildsOnItsFirstQuestion) {
    RecordingLookup lookup;
    // Construction builds nothing: the index stays an empty optional until a question supplies a
    // snapshot to build from.
    EXPECT_FALSE(lookup.index().has_value());
    const Track song = track(librarySong("i.1"), "song", isrc, catalogSong("C"));
    const auto snapshot = snapshotWith({song}, {liking(song)});
    EXPECT_TRUE(lookup.preference(song, snapshot));
    EXPECT_TRUE(lookup.index().has_value());
    // No track in the snapshot has C as its own id; it is only the catalog twin of i.1. Finding it
    // here shows that a song's facts are filed under its twin's id too.
    EXPECT_TRUE(lookup.metadata().contains(catalogSong("C")));
}

TEST(RecordingLookup, ALikeOnALibrarySongAppliesToItsCatalogSong) {
    const Track library = track(librarySong("i.1"), "library", std::nullopt, catalogSong("C"));
    const auto snapshot = snapshotWith({library}, {liking(library)});
    RecordingLookup lookup;
    // The question carries only the id C and the like only the id i.1. The link between them is
    // the catalog id stored with the library song.
    const auto found = lookup.preference(track(catalogSong("C"), "from search"), snapshot);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->affinity, TrackAffinity::liked);
    // The answer is the stored preference itself, so its track keeps the library id and does not
    // take on the id that was asked.
    EXPECT_EQ(found->track.id, librarySong("i.1"));
}

TEST(RecordingLookup, AStoredCopyWithoutISRCIsFoundThroughTheLibrarySongsISRC) {
    const Track library = track(librarySong("i.1"), "library", isrc);
    // The copy kept with the like has neither ISRC nor catalog id. The answer must go from the
    // asked ISRC to the library song i.1, and from that id to this copy.
    const Track storedCopy = track(librarySong("i.1"), "stored copy");
    const auto snapshot = snapshotWith({library}, {liking(storedCopy)});
    RecordingLookup lookup;
    const auto found = lookup.preference(track(catalogSong("99"), "only the isrc", isrc), snapshot);
    ASSERT_TRUE(found);
    // The library song and its copy share an id, so only the title tells that the preference's own
    // track came back.
    EXPECT_EQ(found->track.title, "stored copy");
}

TEST(RecordingLookup, AQuestionsNewISRCMakesTheLikeFindableByIt) {
    const Track liked = track(catalogSong("7"), "liked");
    const auto snapshot = snapshotWith({}, {liking(liked)});
    RecordingLookup lookup;
    const Track byISRCOnly = track(catalogSong("8"), "another id", isrc);
    // Ids 7 and 8 differ and the stored like has no ISRC, so nothing connects the two songs yet.
    EXPECT_FALSE(lookup.preference(byISRCOnly, snapshot));

    // This question matches the like by its id 7 and brings an ISRC the like lacks. The lookup
    // remembers that 7 has this code, which is why the question that failed above succeeds on the
    // next line.
    EXPECT_TRUE(lookup.preference(track(catalogSong("7"), "same id, new fact", isrc), snapshot));
    EXPECT_TRUE(lookup.preference(byISRCOnly, snapshot));

    // A new snapshot with other preferences forgets what questions taught.
    const auto changed = snapshotWith({}, {liking(liked), liking(track(catalogSong("5")), 2)});
    // The like on 7 is still in the changed list, so only the loss of the learned link between 7
    // and the ISRC can make this question fail.
    EXPECT_FALSE(lookup.preference(byISRCOnly, changed));
}

// A like taken back or a rest of a stored song registers nothing anew: followed in place after a
// question taught a fact, which still counts, and the lookup answers as a fresh one taught the same.
TEST(RecordingLookup, ALikeOfAStoredSongKeepsWhatQuestionsTaught) {
    const Track liked = track(catalogSong("7"), "liked");
    const auto snapshot = snapshotWith({}, {liking(liked), liking(track(catalogSong("5")), 2)});
    RecordingLookup lookup;
    const Track teaches = track(catalogSong("7"), "same id, new fact", isrc);
    // The fact has to be taught before the snapshot changes: no track in the snapshot holds the
    // ISRC, so it can only survive inside the lookup.
    ASSERT_TRUE(lookup.preference(teaches, snapshot));
    const Track byISRCOnly = track(catalogSong("8"), "another id", isrc);
    for (const TrackAffinity affinity : {TrackAffinity::neutral, TrackAffinity::disliked}) {
        // Each round copies the original snapshot, not the previous round's. Seen from the lookup,
        // the second round is still a single change, from neutral to disliked at index 0.
        auto changed = std::make_shared<UserSnapshot>(*snapshot);
        TrackPreference edited = changed->preferences[0];
        edited.affinity = affinity;
        changed->preferences.set(0, edited);
        // The counter is read just before the question, so the comparison below covers the work of
        // that one call and not the first build.
        const std::uint64_t rebuilds = lookup.rebuilds();
        const TrackPreference* found = lookup.preference(byISRCOnly, changed);
        EXPECT_EQ(lookup.rebuilds(), rebuilds);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->affinity, affinity);

        RecordingLookup fresh;
        // The fresh lookup must be taught the same fact first. Without this call it would know no
        // ISRC for song 7, and the question by ISRC would find nothing.
        fresh.preference(teaches, changed);
        const TrackPreference* theirs = fresh.preference(byISRCOnly, changed);
        ASSERT_TRUE(theirs);
        EXPECT_EQ(*found, *theirs);
    }
}

TEST(RecordingLookup, AnEqualSnapshotKeepsWhatQuestionsTaught) {
    const Track liked = track(catalogSong("7"), "liked");
    const auto snapshot = snapshotWith({}, {liking(liked)});
    RecordingLookup lookup;
    lookup.preference(track(catalogSong("7"), "teaches", isrc), snapshot);
    // Same contents at another address. The snapshot holds no ISRC for song 7, so the next
    // question can only succeed if the cache survived the switch to the copy.
    const auto equalCopy = std::make_shared<UserSnapshot>(*snapshot);
    EXPECT_TRUE(lookup.preference(track(catalogSong("8"), "by isrc", isrc), equalCopy));
}

TEST(RecordingLookup, AFactLearnedAwayFromThePreferencesStillCounts) {
    // The question's catalog twin is no preference's track, yet a later question that only
    // carries that twin's id must see the ISRC it brought.
    const Track library = track(librarySong("i.1"), "library", std::nullopt, catalogSong("C"));
    // The like hangs on the ISRC alone. The library song knows its twin C but no ISRC, so at first
    // no path leads from either of them to L.
    const Track likedByISRC = track(catalogSong("L"), "liked", isrc);
    const auto snapshot = snapshotWith({library}, {liking(likedByISRC)});
    RecordingLookup lookup;
    EXPECT_FALSE(lookup.preference(library, snapshot));
    // The ISRC in the question reaches the like on L, and the same call records that code for i.1
    // and its twin. The bare question for C below then goes from C to the ISRC to L.
    EXPECT_TRUE(lookup.preference(track(librarySong("i.1"), "with isrc", isrc, catalogSong("C")), snapshot));
    EXPECT_TRUE(lookup.preference(track(catalogSong("C"), "twin, bare"), snapshot));
}

TEST(RecordingLookup, ANewLikeKeepsWhatTheLibraryTaughtAndAnswersThroughIt) {
    // The library is walked once for all the likes made while it stays the same list.
    const Track library = track(librarySong("i.1"), "library", isrc, catalogSong("C"));
    const Track other = track(librarySong("i.2"), "other");
    auto first = std::make_shared<UserSnapshot>();
    first->library = std::vector<Track>{library, other};
    first->preferences = std::vector<TrackPreference>{liking(other)};
    RecordingLookup lookup;
    // C is the twin of i.1, but only i.2 is liked so far. The call still builds the cache, so the
    // library facts exist from here on.
    EXPECT_FALSE(lookup.preference(track(catalogSong("C"), "twin"), first));
    // Kept for comparison: an equal value later means the library was not walked again, a
    // different one that it was.
    const auto learned = lookup.libraryFacts();
    ASSERT_NE(learned, nullptr);

    auto liked = std::make_shared<UserSnapshot>(*first);
    // The newly liked copy has no ISRC and no twin of its own. Both questions below can only reach
    // it through what the library says about i.1.
    liked->preferences = std::vector<TrackPreference>{liking(other), liking(track(librarySong("i.1"), "stored copy"))};
    EXPECT_TRUE(lookup.preference(track(catalogSong("C"), "twin"), liked));
    EXPECT_TRUE(lookup.preference(track(catalogSong("Q"), "by the library's isrc", isrc), liked));
    EXPECT_EQ(lookup.libraryFacts(), learned);

    // Another library is learned anew: its songs' facts, not the old ones, answer.
    auto relisted = std::make_shared<UserSnapshot>(*liked);
    // Here i.1 loses its ISRC and its twin becomes D, while the preferences stay as they were. The
    // like must now be found through D and no longer through the old ISRC.
    relisted->library = std::vector<Track>{track(librarySong("i.1"), "library", std::nullopt, catalogSong("D")), other};
    EXPECT_TRUE(lookup.preference(track(catalogSong("D"), "new twin"), relisted));
    EXPECT_FALSE(lookup.preference(track(catalogSong("Q"), "old isrc", isrc), relisted));
    EXPECT_NE(lookup.libraryFacts(), learned);
}

TEST(RecordingLookup, AStoredCopysISRCReachesTheLibrarySongsCatalogTwin) {
    // The library song knows its catalog twin but not its ISRC; the copy kept with its like knows
    // the ISRC only. The twin's id and a song with that ISRC are one recording.
    const Track library = track(librarySong("i.1"), "library", std::nullopt, catalogSong("C"));
    const Track storedCopy = track(librarySong("i.1"), "stored copy", isrc);
    const auto snapshot = snapshotWith({library}, {liking(storedCopy)});
    RecordingLookup lookup;
    // Neither track for i.1 holds both facts. The library gives the link from C to i.1, the copy
    // kept with the like gives the ISRC, and only the two merged make C and Q the same recording.
    EXPECT_TRUE(lookup.isSameRecording(catalogSong("C"), track(catalogSong("Q"), "by isrc", isrc), snapshot));
    EXPECT_TRUE(lookup.preference(track(catalogSong("Q"), "by isrc", isrc), snapshot));
}

// A like, a rest or a new preference is taken in place; the cache then answers as one built whole
// from the new snapshot. Each step changes the snapshot before it, as a user's change does.
TEST(RecordingLookup, OneChangedOrAddedPreferenceLeavesWhatARebuildWould) {
    const std::vector<MusicResource> credited{fixtures::resource(ResourceID{"a.1", ResourceKind::artist, ResourceOrigin::catalog})};
    Track creditedSong = track(librarySong("i.2"), "credited", "GBAYE0601498", catalogSong("C2"));
    // Credits sit on the library song only. The later like of i.2 is made without them, so
    // following it in place has to record where they come from, just as a full build does.
    creditedSong.creditedArtists = credited;
    const std::vector<Track> library{track(librarySong("i.1"), "one", isrc, catalogSong("C1")), creditedSong,
                                     track(librarySong("i.3"), "three", "FRZ039800212", catalogSong("C3"))};
    // More than a chunk of preferences, the first of them a stored copy lacking its library facts.
    std::vector<TrackPreference> preferences{liking(track(librarySong("i.1"), "stored copy"))};
    // With the stored copy at index 0, song pN sits at index N + 1. The list starts with 71
    // entries, and the step that edits index 66 therefore rests song p65.
    for (int index = 0; index < 70; ++index) preferences.push_back(liking(track(catalogSong("p" + std::to_string(index)), "p"), index));
    auto base = std::make_shared<UserSnapshot>();
    base->library = library;
    base->preferences = preferences;

    using Edit = void (*)(SharedChunkList<TrackPreference>&);
    // One edit of the preference list and whether the lookup is expected to follow it without
    // raising its rebuild counter.
    struct Step {
        const char* name;
        Edit edit;
        bool inPlace;
    };
    // The steps are cumulative, so their order matters: the like of x shares its ISRC with the
    // song that an earlier step added. Lambdas that capture nothing convert to the plain function
    // pointer type, which keeps the table simple.
    const std::vector<Step> steps = {
        {"an unlike of the stored copy", [](auto& list) {
             TrackPreference changed = list[0];
             changed.affinity = TrackAffinity::neutral;
             list.set(0, changed);
         }, true},
        {"a rest past the first chunk", [](auto& list) {
             // A rest changes the preference but not its track, so the ids and ISRC by which the
             // entry is found stay the same.
             TrackPreference changed = list[66];
             changed.rest(Date(50));
             list.set(66, changed);
         }, true},
        {"a like of a library song with credits", [](auto& list) { list.push_back(liking(track(librarySong("i.2"), "liked"), 3)); }, true},
        {"a like of a song known nowhere", [](auto& list) { list.push_back(liking(track(catalogSong("new"), "new", "USABC1234567"), 4)); }, true},
        {"a like of a stored song's catalog twin", [](auto& list) { list.push_back(liking(track(catalogSong("C1"), "twin"), 5)); }, false},
        {"a like sharing a stored song's ISRC", [](auto& list) { list.push_back(liking(track(catalogSong("x"), "x", "USABC1234567"), 6)); }, true},
        {"a stored track that changes", [](auto& list) {
             // The track itself differs here. Even a new title, which is no key for finding a
             // song, is expected to cause a rebuild.
             TrackPreference changed = list[1];
             changed.track.title = "renamed";
             list.set(1, changed);
         }, false},
        {"two changes at once", [](auto& list) {
             // One replaced entry and one appended entry reach the lookup in a single snapshot.
             // Either alone could be followed in place; together they are expected to rebuild.
             TrackPreference first = list[2];
             first.affinity = TrackAffinity::disliked;
             list.set(2, first);
             list.push_back(liking(track(catalogSong("y")), 7));
         }, false},
        {"a like of a library song whose twin is stored", [](auto& list) { list.push_back(liking(track(librarySong("i.3"), "three"), 8)); }, true},
    };
    // Questions that bring no fact of their own, so nothing is learned along the way.
    const std::vector<Track> probes{library[0], library[1], library[2], track(catalogSong("C1")), track(catalogSong("C3")),
                                    track(catalogSong("p3"), "p"), track(catalogSong("p66"), "p"), track(catalogSong("new"), "new", "USABC1234567"),
                                    track(catalogSong("x"), "x", "USABC1234567")};

    // This one lookup lives through all the steps and carries its cache from each to the next,
    // while the one it is compared with is built new in every round.
    RecordingLookup lookup;
    std::shared_ptr<const UserSnapshot> current = base;
    // Builds the cache from the base snapshot, so that the first step has something to follow in
    // place.
    lookup.preference(library[0], current);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        auto next = std::make_shared<UserSnapshot>(*current);
        step.edit(next->preferences);
        current = next;
        const std::uint64_t rebuilds = lookup.rebuilds();
        // This question makes the lookup catch up with the new snapshot. The track comes from the
        // library with all its facts, so it teaches nothing that could make the two lookups
        // differ.
        lookup.preference(library[0], current);
        // Comparing two booleans checks both directions: an unexpected rebuild fails, and so does
        // following in place where a rebuild is expected.
        EXPECT_EQ(lookup.rebuilds() == rebuilds, step.inPlace);

        RecordingLookup fresh;
        fresh.preference(library[0], current);
        ASSERT_TRUE(lookup.index() && fresh.index());
        EXPECT_EQ(lookup.index()->preferences(), fresh.index()->preferences());
        for (const Track& probe : probes) {
            SCOPED_TRACE(probe.id.rawValue);
            // The index is asked directly instead of through preference(), so the probes compare
            // the state as the step left it.
            const TrackPreference* mine = lookup.index()->find(probe);
            const TrackPreference* theirs = fresh.index()->find(probe);
            // Both must find something or both nothing. The assertion ends the test on a mismatch,
            // so neither pointer is read when only one of them is set.
            ASSERT_EQ(mine == nullptr, theirs == nullptr);
            if (mine) {
                EXPECT_EQ(*mine, *theirs);
            }
            const RecordingLookup::Known* known = lookup.metadata().find(probe.id);
            const RecordingLookup::Known* freshKnown = fresh.metadata().find(probe.id);
            ASSERT_EQ(known == nullptr, freshKnown == nullptr);
            // Both lookups agree that they hold no facts for this id, so there is nothing further
            // to compare.
            if (!known) continue;
            EXPECT_EQ(known->isrc, freshKnown->isrc);
            EXPECT_EQ(known->hasCatalogSongID, freshKnown->hasCatalogSongID);
            EXPECT_EQ(known->feedsIndex, freshKnown->feedsIndex);
            EXPECT_EQ(known->creditedArtistsFrom, freshKnown->creditedArtistsFrom);
            EXPECT_EQ(known->creditsCheckedAtFrom, freshKnown->creditsCheckedAtFrom);
        }
    }
}

TEST(RecordingLookup, IsSameRecording) {
    const Track library = track(librarySong("i.1"), "library", isrc, catalogSong("C"));
    // Without preferences, the answers rest only on the library and on what the asked track says
    // about itself.
    const auto snapshot = snapshotWith({library}, {});
    struct Row {
        const char* name;
        ResourceID id;
        Track asked;
        bool expected;
    };
    const std::vector<Row> rows{
        {"its own id, known nowhere", catalogSong("zz"), track(catalogSong("zz")), true},
        {"an unknown id that is the track's catalog id", catalogSong("C2"),
         track(librarySong("i.9"), "x", std::nullopt, catalogSong("C2")), true},
        {"an unknown id that is something else", catalogSong("C3"),
         track(librarySong("i.9"), "x", std::nullopt, catalogSong("C2")), false},
        {"a library id against its catalog twin", librarySong("i.1"), track(catalogSong("C")), true},
        {"a library id against a song with its ISRC", librarySong("i.1"), track(catalogSong("Q"), "x", isrc), true},
        {"the twin's id against the library song", catalogSong("C"), track(librarySong("i.1")), true},
        {"an unrelated song", librarySong("i.1"), track(catalogSong("Q")), false},
    };
    for (const Row& row : rows) {
        // Each row needs its own lookup because questions teach. One row asks about Q with the
        // library song's ISRC; if that were remembered, the last row, where a bare Q must be
        // unrelated, could turn true.
        RecordingLookup lookup;
        EXPECT_EQ(lookup.isSameRecording(row.id, row.asked, snapshot), row.expected) << row.name;
    }
}

TEST(RecordingLookup, TheAnswerTakesTheCreditsItsStoredCopyLacks) {
    const std::vector<MusicResource> credited{fixtures::resource(ResourceID{"a.1", ResourceKind::artist, ResourceOrigin::catalog})};
    Track library = track(librarySong("i.1"), "library", isrc, catalogSong("C"));
    library.creditedArtists = credited;
    library.libraryArtistCreditsCheckedAt = Date(50);
    // The copy has neither credits nor the date they were checked, so both must come from the
    // library song with the same id.
    const Track storedCopy = track(librarySong("i.1"), "stored copy");
    auto first = snapshotWith({library}, {liking(storedCopy)});
    RecordingLookup lookup;
    const TrackPreference* found = lookup.preference(track(catalogSong("C"), "twin"), first);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->track.creditedArtists, credited);
    EXPECT_EQ(found->track.libraryArtistCreditsCheckedAt, Date(50));

    // An equal snapshot replaces the one the cache was built from, which goes away: the credits
    // still come from the equal lists.
    const auto equalCopy = std::make_shared<UserSnapshot>(*first);
    first.reset();
    found = lookup.preference(track(catalogSong("C"), "twin"), equalCopy);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->track.creditedArtists, credited);

    // A stored copy's own credits, an empty list included, stay its own.
    Track knownNone = storedCopy;
    // An empty list is not the same as an absent one. It counts as the copy's own knowledge, so
    // the library's credits must not replace it.
    knownNone.creditedArtists = std::vector<MusicResource>{};
    const auto withOwn = snapshotWith({library}, {liking(knownNone)});
    found = lookup.preference(library, withOwn);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->track.creditedArtists, std::vector<MusicResource>{});
    // The gaps are filled field by field: the copy keeps its own empty credits, yet still takes
    // the check date it lacks from the library.
    EXPECT_EQ(found->track.libraryArtistCreditsCheckedAt, Date(50));
}

TEST(RecordingLookup, AQuestionThatTeachesAFactLendsItsCredits) {
    const Track liked = track(catalogSong("7"), "liked");
    const auto snapshot = snapshotWith({}, {liking(liked)});
    RecordingLookup lookup;
    Track asked = track(catalogSong("7"), "asked", isrc);
    asked.creditedArtists = std::vector<MusicResource>{fixtures::resource(ResourceID{"a.2", ResourceKind::artist, ResourceOrigin::catalog})};
    // A single call both learns and answers: the returned preference already shows the credits and
    // the ISRC that came with the question.
    const TrackPreference* found = lookup.preference(asked, snapshot);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->track.creditedArtists, asked.creditedArtists);
    EXPECT_EQ(found->track.isrc, isrc);
}

TEST(RecordingLookup, LongIdentifiersKeepTheirFactsAsTheCacheGrows) {
    // Identifiers of 30 and more characters are too long for the inline buffer of the common
    // std::string implementations, so their text lives in separately allocated memory.
    const std::string longID(40, 'x');
    const std::string longCatalogID(30, '9');
    const Track library = track(librarySong("i." + longID), "library", std::nullopt, catalogSong(longCatalogID));
    const auto snapshot = snapshotWith({library}, {liking(library)});
    RecordingLookup lookup;
    ASSERT_TRUE(lookup.preference(track(catalogSong(longCatalogID), "twin"), snapshot));

    // Questions that each bring an unknown song and its ISRC make the cache grow many times over.
    std::vector<Track> learned;
    for (int n = 0; n < 300; ++n) {
        // Adding n to 1000000 keeps seven digits, so the codes run from GBAYE1000000 to
        // GBAYE1000299, all distinct and all 12 characters long.
        const std::string code = "GBAYE" + std::to_string(1000000 + n);
        learned.push_back(track(catalogSong(longID + "-" + std::to_string(n)), "learned", code));
        // None of these songs is liked, so there is no answer, but each question still leaves its
        // id and ISRC in the cache.
        EXPECT_FALSE(lookup.preference(learned.back(), snapshot));
    }
    // Checked in a second pass, after the last insertion, so that facts stored early have been
    // through all the growth. The ids share a long beginning and differ only in their final
    // number.
    for (const Track& song : learned) {
        EXPECT_TRUE(lookup.isSameRecording(song.id, track(catalogSong("other"), "by isrc", song.isrc), snapshot));
    }
    // The library song's long catalog id still leads to the like, and so does an ISRC it learns.
    EXPECT_TRUE(lookup.preference(track(librarySong("i." + longID), "with isrc", isrc), snapshot));
    // Works only because the question before it taught the library song this ISRC; the snapshot
    // itself holds none.
    EXPECT_TRUE(lookup.preference(track(catalogSong("Q"), "by isrc", isrc), snapshot));
    // The ISRC was taught under the library id but is asked for under the catalog id, so the fact
    // must count for both names of the song.
    EXPECT_TRUE(lookup.isSameRecording(catalogSong(longCatalogID), track(catalogSong("Q"), "x", isrc), snapshot));
}

TEST(RecordingLookup, ATrackTakesTheIdentityTheLibraryKnowsForItsIdAndKeepsItsOwn) {
    const Track stored = track(librarySong("i.1"), "library", isrc, catalogSong("C"));
    const auto snapshot = snapshotWith({stored}, {});
    // The track to complete, followed by the catalog id and ISRC it should have afterwards; an
    // empty optional means the field must stay absent.
    struct Case {
        const char* name;
        Track asked;
        std::optional<ResourceID> catalogID;
        std::optional<std::string> isrc;
    };
    const Case cases[] = {
        {"a library song read without its twin", track(librarySong("i.1"), "bare"), catalogSong("C"), isrc},
        {"its own twin and code stay", track(librarySong("i.1"), "own", "GBAYE0601498", catalogSong("D")), catalogSong("D"),
         "GBAYE0601498"},
        {"an id the library does not hold", track(librarySong("i.9"), "unknown"), std::nullopt, std::nullopt},
    };
    // One lookup serves all the cases. The bare track comes first, before the second case brings
    // another twin and code for the same id.
    RecordingLookup lookup;
    for (const Case& c : cases) {
        const Track known = lookup.withKnownIdentity(c.asked, snapshot);
        EXPECT_EQ(known.catalogID, c.catalogID) << c.name;
        EXPECT_EQ(known.isrc, c.isrc) << c.name;
        // The library's track is titled differently from the asked ones, so this fails if the
        // stored track is returned in place of the asked one with its gaps filled.
        EXPECT_EQ(known.title, c.asked.title) << c.name;
    }
}

TEST(RecordingLookup, ANullSnapshotCountsAsEmpty) {
    RecordingLookup lookup;
    // With no library and no preferences there is nothing to match, so the result is a null
    // pointer and not a failure.
    EXPECT_FALSE(lookup.preference(track(catalogSong("1")), nullptr));
    EXPECT_FALSE(lookup.isSameRecording(catalogSong("2"), track(catalogSong("1")), nullptr));
}

}  // namespace
}  // namespace recording_lookup_test
}  // namespace lorvane
