// The preference index: grouping by shared identity keys (chains included), the merge rules of
// a group, the lookup order, and the list operations built on it.
#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/model/TrackPreferenceIndex.h"
#include "LorvaneCore/model/TrackPreferences.h"

namespace lorvane {
namespace track_preference_index_test {
namespace {

using fixtures::catalogSong;
using fixtures::librarySong;
using fixtures::track;

constexpr auto liked = TrackAffinity::liked;
constexpr auto disliked = TrackAffinity::disliked;
constexpr auto neutral = TrackAffinity::neutral;
// A day in seconds, for the dates and intervals of the rest test.
constexpr double day = 86'400;

// The preference starts without rest dates; tests that need them set them afterwards. Leaving out
// the date makes an undated affinity, which loses to a dated one of any rank.
TrackPreference preference(Track song, TrackAffinity affinity, std::optional<Date> updatedAt = std::nullopt) {
    return TrackPreference{std::move(song), affinity, updatedAt, std::nullopt, std::nullopt};
}

// The origin is catalog, as for a catalog song, so in the tests below only the kind sets a station
// apart from a song.
ResourceID station(std::string raw) {
    return ResourceID{std::move(raw), ResourceKind::station, ResourceOrigin::catalog};
}

TEST(TrackPreferenceIndex, EmptyListAnswersNothing) {
    const TrackPreferenceIndex index;
    EXPECT_TRUE(index.preferences().empty());
    EXPECT_FALSE(index.preference(track(catalogSong("1"), "x", "USAB12345678")));
    const TrackPreference given = preference(track(librarySong("i.1")), liked, Date(1));
    // With nothing stored there is no group to replace, so the given preference is appended and
    // becomes the whole list.
    EXPECT_EQ(TrackPreferences::storing(given, given.track, {}), (std::vector<TrackPreference>{given}));
}

// The date is compared first and an undated member counts as older than a dated one. Only on equal
// dates, or when both are undated, does the rank decide: dislike over neutral over like.
TEST(TrackPreferenceIndex, AffinityPrecedence) {
    const Date t(1000);
    const Date later(2000);
    struct Row {
        const char* name;
        std::vector<std::pair<TrackAffinity, std::optional<Date>>> members;
        TrackAffinity expected;
        std::optional<Date> expectedDate;
    };
    // The rows set date and rank against each other. Neutral outranks a like, yet an undated
    // neutral loses to a like dated 1000; a dislike outranks a like, yet one dated 1000 loses to a
    // like dated 2000. Winners stand both first and last, so the position in the list is ruled out
    // as the reason.
    const std::vector<Row> rows{
        {"a dated dislike beats an undated like", {{liked, std::nullopt}, {disliked, t}}, disliked, t},
        {"neutral outranks a like on the same date", {{liked, t}, {neutral, t}}, neutral, t},
        {"an undated neutral loses to a dated like", {{liked, t}, {neutral, std::nullopt}}, liked, t},
        {"a dislike outranks neutral on the same date", {{neutral, t}, {disliked, t}, {liked, t}}, disliked, t},
        {"two undated: the higher rank", {{liked, std::nullopt}, {neutral, std::nullopt}}, neutral, std::nullopt},
        {"the later date wins whatever the rank", {{disliked, t}, {liked, later}}, liked, later},
        {"an earlier date never wins", {{liked, later}, {disliked, t}}, liked, later},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<TrackPreference> list;
        for (std::size_t i = 0; i < row.members.size(); ++i) {
            // One id for all members puts them in one group, and the numbered titles tell
            // afterwards which copy was kept.
            list.push_back(preference(track(librarySong("same"), "copy " + std::to_string(i)), row.members[i].first,
                                      row.members[i].second));
        }
        const TrackPreferenceIndex index(list);
        ASSERT_EQ(index.preferences().size(), 1u);
        const TrackPreference& merged = index.preferences().front();
        EXPECT_EQ(merged.affinity, row.expected);
        EXPECT_EQ(merged.affinityUpdatedAt, row.expectedDate);
        // The track comes from the first member even where a later one decided the affinity. The
        // two choices are independent.
        EXPECT_EQ(merged.track.title, "copy 0");
    }
}

// Rest dates are merged apart from the affinity: the member whose rest ends later wins, and on a
// tie the earlier member keeps it.
TEST(TrackPreferenceIndex, RestPrecedence) {
    const Date r(100 * day);
    TrackPreference rested = preference(track(librarySong("s")), liked);
    rested.restedAt = r;
    rested.restingUntil = r.addingTimeInterval(90 * day);
    // The second member's rest ends one second before, exactly at, and one second after the
    // first's. Only the last, at 90 days plus one second, takes over.
    for (double offset : {-1.0, 0.0, 1.0}) {
        TrackPreference untilOnly = preference(track(librarySong("s")), neutral);
        untilOnly.restingUntil = r.addingTimeInterval(90 * day + offset);
        const TrackPreference merged = TrackPreferences::merged({rested, untilOnly}).front();
        const bool secondWins = offset > 0;
        EXPECT_EQ(merged.restingUntil, secondWins ? untilOnly.restingUntil : rested.restingUntil) << offset;
        // Both rest dates come from the winner as a pair. When the second member wins, its missing
        // start replaces the first's, so a start is not mixed with the end of another rest.
        EXPECT_EQ(merged.restedAt, secondWins ? std::nullopt : rested.restedAt) << offset;
    }
    // A member without any rest date never takes the rest away.
    const TrackPreference merged = TrackPreferences::merged({preference(track(librarySong("s")), liked), rested}).front();
    // The member without a rest stands first here, so this also shows that being first does not
    // decide when there is no rest to compare.
    EXPECT_EQ(merged.restedAt, r);
}

TEST(TrackPreferenceIndex, LibrarySongAndItsCatalogTwinAreOneGroup) {
    const TrackPreference onLibrary = preference(track(librarySong("i.L"), "library copy", std::nullopt,
                                                       catalogSong("C")), liked, Date(5));
    // This copy has no catalogID set. Its own id serves as its catalog key and so meets the
    // catalogID of the library copy.
    const TrackPreference onCatalog = preference(track(catalogSong("C"), "catalog copy"), disliked, Date(3));
    const TrackPreferenceIndex index({onLibrary, onCatalog});
    ASSERT_EQ(index.preferences().size(), 1u);
    for (const Track& asked : {onLibrary.track, onCatalog.track}) {
        const auto found = index.preference(asked);
        ASSERT_TRUE(found);
        EXPECT_EQ(found->track.title, "library copy");
        // The like of Date(5) wins over the dislike of Date(3), because the rank would count only
        // on equal dates.
        EXPECT_EQ(found->affinity, liked);
    }
    // The merged track bears the library id, but the id of the absorbed catalog copy must still
    // lead to the group.
    EXPECT_NE(index.byID(catalogSong("C")), nullptr);
}

// A and C have no key in common. A meets B through catalog song C1, and B meets C through the
// ISRC, so grouping has to follow links through other members and not just compare pairs with the
// first.
TEST(TrackPreferenceIndex, AChainOfSharedKeysMakesOneGroup) {
    const std::string isrc = "GBAYE0601498";
    const TrackPreference a = preference(track(librarySong("i.A"), "A", std::nullopt, catalogSong("C1")), liked, Date(1));
    const TrackPreference b = preference(track(catalogSong("C1"), "B", isrc), neutral, Date(2));
    const TrackPreference c = preference(track(librarySong("i.C"), "C", isrc), disliked, Date(3));
    const TrackPreference other = preference(track(librarySong("i.D"), "D"), liked, Date(4));
    // The unrelated entry stands between the linked ones. The group takes the place of its first
    // member, so A comes out at 0 and D at 1.
    const TrackPreferenceIndex index({a, other, b, c});
    ASSERT_EQ(index.preferences().size(), 2u);
    const TrackPreference& merged = index.preferences()[0];
    EXPECT_EQ(merged.track.title, "A");
    EXPECT_EQ(merged.affinity, disliked);
    // A was stored without an ISRC. The merged track keeps A's id and title and is completed with
    // the valid code of a later member.
    EXPECT_EQ(merged.track.isrc, isrc);
    EXPECT_EQ(merged.track.catalogID, catalogSong("C1"));
    EXPECT_EQ(index.preferences()[1].track.title, "D");
    for (const Track& member : {a.track, b.track, c.track}) EXPECT_EQ(index.preference(member), merged);
    // The asked id is unknown both as an id and as a catalog song, so only the ISRC is left. It is
    // normalised before the search, which is why blanks and lower case do not matter.
    EXPECT_EQ(index.preference(track(catalogSong("new"), "x", " gbaye0601498 ")), merged);
}

TEST(TrackPreferenceIndex, StationsAreNeverJoinedOrFoundThroughTheirISRC) {
    const std::string isrc = "USRC17607839";
    // The two stations hold the same valid code and would be one group if they were songs.
    const TrackPreferenceIndex index({preference(track(station("ra.1"), "one", isrc), liked),
                                      preference(track(station("ra.2"), "two", isrc), liked)});
    EXPECT_EQ(index.preferences().size(), 2u);
    EXPECT_FALSE(index.preference(track(station("ra.3"), "three", isrc)));
    // The rule works from both sides: a station does not search by its ISRC, and a station's ISRC
    // is not entered as a key that a song could find.
    EXPECT_FALSE(index.preference(track(catalogSong("9"), "song", isrc)));
}

TEST(TrackPreferenceIndex, LeavingTracksCarryANormalisedISRCOrNone) {
    struct Row {
        std::optional<std::string> stored;
        std::optional<std::string> expected;
    };
    const std::vector<Row> rows{
        {" usrc17607839\n", "USRC17607839"},
        {"US-RC1-76-07839", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Row& row : rows) {
        // The list has a single entry, so the cleaning is not a by-product of joining duplicates:
        // a group of one passes through the same rules.
        const auto merged = TrackPreferences::merged({preference(track(librarySong("x"), "x", row.stored), liked)});
        EXPECT_EQ(merged.front().track.isrc, row.expected);
    }
    // A catalog song's catalogID becomes its own identifier.
    const auto merged = TrackPreferences::merged({preference(track(catalogSong("77")), liked)});
    // The preference went in with no catalogID at all, so the value can only come from the song's
    // own id.
    EXPECT_EQ(merged.front().track.catalogID, catalogSong("77"));
}

// The stored entries each answer to a different key of the asked track, and the one that matches
// by ISRC is listed first. A search that went by list position would therefore give the wrong
// title.
TEST(TrackPreferenceIndex, LookupGoesByIDThenCatalogThenISRC) {
    const TrackPreference byISRC = preference(track(librarySong("i.1"), "isrc", "USRC17607839"), liked);
    const TrackPreference byCatalog = preference(track(librarySong("i.2"), "catalog", std::nullopt, catalogSong("7")),
                                                 liked);
    const TrackPreference byID = preference(track(librarySong("i.3"), "id"), liked);
    const TrackPreferenceIndex index({byISRC, byCatalog, byID});
    // This track matches all three entries at once: i.3 by id, 7 by catalog song and the code by
    // ISRC. The steps below take away the strongest key each time.
    const Track asked = track(librarySong("i.3"), "asked", "USRC17607839", catalogSong("7"));
    EXPECT_EQ(index.preference(asked)->track.title, "id");
    Track noID = asked;
    // No entry has the id i.9, so the search falls through to the catalog song.
    noID.id = librarySong("i.9");
    EXPECT_EQ(index.preference(noID)->track.title, "catalog");
    noID.catalogID.reset();
    EXPECT_EQ(index.preference(noID)->track.title, "isrc");
}

TEST(TrackPreferences, StoringReplacesTheMatchedGroupInPlaceOrAppends) {
    const TrackPreference first = preference(track(librarySong("i.1"), "first", "USRC17607839"), liked, Date(1));
    // This entry shares only the id with the first one and stands after the second, so replacing
    // the group has to remove an entry further down as well.
    const TrackPreference duplicate = preference(track(librarySong("i.1"), "again"), neutral, Date(0));
    const TrackPreference second = preference(track(librarySong("i.2"), "second"), liked, Date(2));
    const std::vector<TrackPreference> stored{first, second, duplicate};

    // Neither the id nor the catalog song is stored; the match rests on the ISRC alone, written
    // here in lower case.
    const Track viaISRC = track(catalogSong("99"), "catalog twin", "usrc17607839");
    const TrackPreference given = preference(viaISRC, disliked, Date(9));
    const auto replaced = TrackPreferences::storing(given, viaISRC, stored);
    ASSERT_EQ(replaced.size(), 2u);
    // The whole group gives way to one entry at the place of its first member. Equality with the
    // given preference, lower-case ISRC included, shows that it is stored as handed over and not
    // merged with what it replaces.
    EXPECT_EQ(replaced[0], given);
    EXPECT_EQ(replaced[1].track.title, "second");

    const Track unknown = track(librarySong("i.5"), "new");
    const TrackPreference fresh = preference(unknown, liked, Date(10));
    const auto appended = TrackPreferences::storing(fresh, unknown, stored);
    // Three and not four: the stored list is merged even when nothing matches, so both entries of
    // i.1 become one before the new preference goes to the end.
    ASSERT_EQ(appended.size(), 3u);
    EXPECT_EQ(appended[0].track.title, "first");
    EXPECT_EQ(appended[2], fresh);
}

TEST(TrackPreferences, IndexFillsTheStoredCopyFromTheAskedTrack) {
    // Stored without identity facts; the asked copy of the same id brings an ISRC and a catalog id,
    // which joins the preference with one stored on the catalog twin.
    const TrackPreference bare = preference(track(librarySong("i.1"), "bare", "not an isrc"), liked, Date(1));
    const TrackPreference twin = preference(track(catalogSong("55"), "twin"), disliked, Date(2));
    const Track asked = track(librarySong("i.1"), "asked", "USRC17607839", catalogSong("55"));

    // This is the control: by themselves the two share no key, since the first has only a
    // malformed ISRC.
    EXPECT_EQ(TrackPreferenceIndex({bare, twin}).preferences().size(), 2u);
    const TrackPreferenceIndex index = TrackPreferences::index(asked, {bare, twin});
    ASSERT_EQ(index.preferences().size(), 1u);
    EXPECT_EQ(index.preferences()[0].track.isrc, "USRC17607839");
    // The joined group follows the usual merge rule, so the dislike of Date(2) beats the like of
    // Date(1).
    EXPECT_EQ(index.preferences()[0].affinity, disliked);
    // A track lends its facts only to a stored copy of the same id. This one has another id, and
    // the stored copies hold no valid ISRC, so its valid code finds nothing.
    EXPECT_EQ(TrackPreferences::preference(track(librarySong("other"), "x", "USRC17607839"), {bare, twin}),
              std::nullopt);
    // The asked track lends identity facts only; the title in the answer is still that of the
    // stored copy.
    EXPECT_EQ(TrackPreferences::preference(asked, {bare, twin})->track.title, "bare");
}

}  // namespace
}  // namespace track_preference_index_test
}  // namespace lorvane

namespace lorvane {
namespace track_preference_index_test {
namespace {

// Every answer an index gives about these tracks, and its merged list.
void expectSameIndex(const TrackPreferenceIndex& inPlace, const TrackPreferenceIndex& rebuilt, const std::vector<Track>& probes) {
    // An index changed in place must not be told apart from a rebuilt one, so the merged list, its
    // relation to the source list and the lookups are all compared. A stale key would show up only
    // in the lookups.
    EXPECT_EQ(inPlace.preferences(), rebuilt.preferences());
    EXPECT_EQ(inPlace.readsAsBuiltFrom(), rebuilt.readsAsBuiltFrom());
    for (const Track& probe : probes) EXPECT_EQ(inPlace.groupOf(probe), rebuilt.groupOf(probe)) << probe.id.rawValue;
}

// A change is taken in place when it concerns a group of one and neither drops a key nor brings
// one that belongs to another group. Otherwise groups might have to join or split, and the call
// must refuse.
TEST(TrackPreferenceIndex, AChangeTakenInPlaceLeavesWhatARebuildWould) {
    constexpr const char* isrcA = "USRC17607839";
    constexpr const char* isrcB = "GBAYE0601498";
    const Track a = track(librarySong("i.1"), "a", isrcA, catalogSong("1"));
    // A catalog song whose catalogID is its own id is already in merged form, so merging leaves
    // this track as it is.
    const Track b = track(catalogSong("2"), "b", isrcB, catalogSong("2"));
    // Two members of one group: never changed in place.
    const Track twinLibrary = track(librarySong("i.3"), "twin", std::nullopt, catalogSong("3"));
    const Track twinCatalog = track(catalogSong("3"), "twin", std::nullopt, catalogSong("3"));
    const Track bare = track(librarySong("i.4"), "bare");
    const std::vector<TrackPreference> base{preference(a, liked, Date(1)), preference(b, disliked, Date(2)),
                                            preference(twinLibrary, liked, Date(3)), preference(twinCatalog, neutral, Date(4)),
                                            preference(bare, liked, Date(5))};
    // The probes reach each group by its id, catalog song or ISRC. Catalog song 9 is in no list,
    // so those probes can match by ISRC alone. The new ISRC and catalog song 5 are unknown to the
    // base list and must be found only after a case that adds them.
    const std::vector<Track> probes{a, b, twinLibrary, twinCatalog, bare, track(catalogSong("1")),
                                    track(catalogSong("9"), "by isrc A", isrcA), track(catalogSong("9"), "by isrc B", isrcB),
                                    track(catalogSong("9"), "by new isrc", "FRZ039800212"), track(catalogSong("5"))};

    struct Case {
        const char* name;
        // The position replaced, or none for an addition.
        std::optional<std::size_t> position;
        TrackPreference member;
        // The expected return value. False means that the change was refused and the caller has to
        // build a new index.
        bool inPlace;
    };
    // Positions count entries of the source list, not merged groups: the bare song is entry 4
    // although the twins before it form a single group. The station is accepted with a song's ISRC
    // because that code is no key for a station, while a song with the same code is refused.
    const std::vector<Case> cases = {
        {"an affinity changes", 0, preference(a, neutral, Date(9)), true},
        {"a bare song gains a new ISRC", 4, preference(track(librarySong("i.4"), "bare", "FRZ039800212"), liked, Date(9)), true},
        {"a song takes another song's ISRC", 4, preference(track(librarySong("i.4"), "bare", isrcB), liked, Date(9)), false},
        {"a song loses its catalog song", 0, preference(track(librarySong("i.1"), "a", isrcA), liked, Date(9)), false},
        {"a member of a group of two changes", 2, preference(twinLibrary, disliked, Date(9)), false},
        {"an ISRC written in lower case", 4, preference(track(librarySong("i.4"), "bare", "frz039800212"), liked, Date(9)), true},
        {"a new song", std::nullopt, preference(track(catalogSong("5"), "new"), liked, Date(9)), true},
        {"a new song sharing an ISRC", std::nullopt, preference(track(catalogSong("6"), "same isrc", isrcA), liked, Date(9)), false},
        {"a new station with a song's ISRC", std::nullopt, preference(track(station("7"), "station", isrcA), liked, Date(9)), true},
        {"a new copy of a known id", std::nullopt, preference(track(librarySong("i.4"), "again"), disliked, Date(9)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<TrackPreference> changed = base;
        if (c.position) {
            changed[*c.position] = c.member;
        } else {
            changed.push_back(c.member);
        }
        // Each case starts from a fresh index, so a change accepted in one case cannot affect the
        // next.
        TrackPreferenceIndex index(base);
        const bool inPlace = c.position ? index.replacing(*c.position, c.member) : index.appending(c.member);
        EXPECT_EQ(inPlace, c.inPlace);
        // After a refusal the index is compared with one over the unchanged list: a refused call
        // must leave no partial change behind.
        expectSameIndex(index, inPlace ? TrackPreferenceIndex(changed) : TrackPreferenceIndex(base), probes);
    }
}

// The answer is true only when merging altered nothing. One entry in merged form passes; a
// lower-case ISRC fails because merging rewrites it, and two entries of one recording fail because
// they become one.
TEST(TrackPreferenceIndex, AListStoredOneEntryPerRecordingReadsAsItsIndex) {
    const Track song = track(librarySong("i.1"), "song", "USRC17607839", catalogSong("1"));
    EXPECT_TRUE(TrackPreferenceIndex({preference(song, liked)}).readsAsBuiltFrom());
    EXPECT_FALSE(TrackPreferenceIndex({preference(track(librarySong("i.1"), "x", "usrc17607839"), liked)}).readsAsBuiltFrom());
    EXPECT_FALSE(TrackPreferenceIndex({preference(song, liked), preference(track(catalogSong("1")), disliked)}).readsAsBuiltFrom());
}

// An index holding the caller's list, chunks shared, and taking the caller's changed list in place
// of copying a chunk: it answers what an index over a copy answers, shares only a list that reads
// as its own, and never changes the list it was built from.
TEST(TrackPreferenceIndex, AnIndexHoldingTheCallersListAnswersAsACopyWould) {
    // Songs in merged form past one chunk's end, the one at `lowerCase` with its ISRC in lower case.
    const auto songs = [](std::size_t count, std::optional<std::size_t> lowerCase = std::nullopt) {
        std::vector<TrackPreference> result;
        for (std::size_t index = 0; index < count; ++index) {
            // The number is padded to four digits, so index 7 gives USRC17600007, a valid and
            // distinct code. The index must stay below 10000: with five digits the unsigned
            // subtraction would wrap round.
            std::string isrc = "USRC1760" + std::string(4 - std::to_string(index).size(), '0') + std::to_string(index);
            // An absent position equals no index, so without the second argument all codes stay in
            // upper case.
            if (index == lowerCase) isrc = "usrc" + isrc.substr(4);
            // Id, ISRC and catalog song all derive from the index, so no two songs share a key and
            // each is a group of its own. Index 3, for instance, gives i.3 and catalog song 1003.
            const Track song = track(librarySong("i." + std::to_string(index)), "song", isrc, catalogSong(std::to_string(1000 + index)));
            result.push_back(preference(song, liked, Date(double(index))));
        }
        return result;
    };
    // This has to build exactly the track that the list holds at the same index. A replacement
    // with a missing or different key could be refused or join another group, and the steps below
    // expect each change to be accepted.
    const auto song = [](std::size_t index, const char* isrc = nullptr) {
        const std::string code = isrc ? isrc : "USRC1760" + std::string(4 - std::to_string(index).size(), '0') + std::to_string(index);
        return track(librarySong("i." + std::to_string(index)), "song", code, catalogSong(std::to_string(1000 + index)));
    };
    // Entry 65 lies in the second chunk of a list of 70, so its change falls into another chunk
    // than the one made at position 3.
    TrackPreference rested = preference(song(65), liked, Date(1));
    rested.rest(Date(50));
    struct Step {
        const char* name;
        // The position replaced, or none for an addition.
        std::optional<std::size_t> position;
        TrackPreference member;
        // What the caller's own list holds there, when not the member itself (a completed copy).
        std::optional<TrackPreference> callers;
        // Whether the index then holds the caller's list.
        bool shares;
    };
    struct Case {
        const char* name;
        std::vector<TrackPreference> list;
        std::vector<Step> steps;
    };
    // The song is in merged form, its catalogID being its own id. Adding it therefore need not end
    // the sharing.
    const TrackPreference added = preference(track(catalogSong("5000"), "new", "GBAYE0601498", catalogSong("5000")), liked, Date(9));
    // The steps of a case build on each other: position 70 exists only because the step before
    // added a song. Sharing ends when the caller's item differs from the member or when an item is
    // not in merged form, and the steps after that show it does not come back.
    const std::vector<Case> cases = {
        {"a list in merged form",
         songs(70),
         {{"a like", 3, preference(song(3), neutral, Date(9)), std::nullopt, true},
          {"a rest in the second chunk", 65, rested, std::nullopt, true},
          {"a new song", std::nullopt, added, std::nullopt, true},
          {"the new song disliked", 70, preference(added.track, disliked, Date(10)), std::nullopt, true},
          {"the caller's item differs", 4, preference(song(4), disliked, Date(11)), preference(song(4), liked, Date(11)), false},
          {"a like after", 5, preference(song(5), neutral, Date(12)), std::nullopt, false}}},
        {"an item not in merged form", songs(70, 3),
         {{"a like elsewhere", 10, preference(song(10), disliked, Date(9)), std::nullopt, false},
          {"a new song", std::nullopt, added, std::nullopt, false}}},
        {"a member not in merged form", songs(70),
         {{"an ISRC in lower case", 6, preference(song(6, "usrc17600006"), disliked, Date(9)), std::nullopt, false},
          {"a like after", 7, preference(song(7), neutral, Date(10)), std::nullopt, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // This copy is never changed, so comparing it at the end shows whether a write through the
        // index or a later list reached the shared items.
        const TrackPreferenceIndex::List built = c.list;
        TrackPreferenceIndex::List held = built;
        TrackPreferenceIndex index(held);
        // The vector records what the index was told, which is not always what the caller's list
        // holds. In the step with a differing item the two part, and the index must follow this
        // one.
        std::vector<TrackPreference> members = c.list;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.name);
            // The changed list starts as a copy, so the list before the change still exists when
            // the index is handed both.
            TrackPreferenceIndex::List after = held;
            const TrackPreference& item = step.callers ? *step.callers : step.member;
            if (step.position) {
                after.set(*step.position, item);
                members[*step.position] = step.member;
            } else {
                after.push_back(item);
                members.push_back(step.member);
            }
            // The index gets the list it was built from or last given, and the same list with this
            // one change. Both must outlive the call, as they are passed by address.
            const TrackPreferenceIndex::Lists lists{&held, &after};
            // Each step must be accepted, whether or not the index goes on sharing: losing the
            // sharing is no refusal. A failure ends the test here, because later steps assume this
            // change was made.
            ASSERT_TRUE(step.position ? index.replacing(*step.position, step.member, lists) : index.appending(step.member, lists));
            // An index built from a plain vector shares nothing with the caller's list, so it
            // gives the answers to compare with.
            const TrackPreferenceIndex copied(members);
            EXPECT_EQ(index.preferences(), copied.preferences());
            EXPECT_EQ(index.readsAsBuiltFrom(), copied.readsAsBuiltFrom());
            // The addresses are compared, not the values: the lookup has to point into the merged
            // list as it is now, not at an item from before the change. As each song is its own
            // group, list positions and merged positions agree here, and an added song is the last
            // one.
            EXPECT_EQ(index.find(step.member.track), &index.preferences()[step.position.value_or(members.size() - 1)]);
            // Sharing is checked against the changed list, since the index should have moved on
            // from the one before it.
            EXPECT_EQ(index.preferences().sharesItemsWith(after), step.shares);
            // The next step's list before the change must be the one the index has just been
            // given.
            held = after;
        }
        // Neither the in-place changes nor the caller's own edits may show through in the list
        // that the first index was built from.
        EXPECT_EQ(built.toVector(), c.list);
    }
}

}  // namespace
}  // namespace track_preference_index_test
}  // namespace lorvane
