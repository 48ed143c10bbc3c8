// Reconciling a snapshot's track identities: the first valid facts of each id win across every
// list, malformed codes disappear, preferences merge, nothing else changes.
#include <gtest/gtest.h>

#include "../CoreFixtures.h"
#include "LorvaneCore/model/TrackIdentityReconcile.h"

namespace lorvane {
namespace track_identity_reconcile_test {
namespace {

using fixtures::catalogSong;
using fixtures::librarySong;
using fixtures::track;

// Each fact starts in one place: the library copy has the valid ISRC, the history copy the catalog
// id, the playlist copy neither. All three must end with both. The library copy gains its catalog
// id from a later list, so facts have to be gathered over the whole snapshot before a track is
// rewritten.
TEST(TrackIdentityReconcile, FactsTravelToEveryCopyOfAnIdentifier) {
    UserSnapshot snapshot;
    snapshot.library = {track(librarySong("i.1"), "library", "usrc17607839")};
    // The code "bad" is no ISRC, yet the same copy still lends its catalog id: facts are taken one
    // by one, so an unusable one does not disqualify the rest of its track.
    snapshot.history = {ListeningSession{UUID(), track(librarySong("i.1"), "history copy", "bad", catalogSong("C")),
                                         Date(3), std::nullopt, 10}};
    snapshot.playlists = {LocalPlaylist{UUID(), "mix", {QueueEntry{UUID(), track(librarySong("i.1"), "entry")}},
                                        Date(1), Date(2)}};
    snapshot.pins = {PinnedResource{fixtures::album("a"), Date(4)}};

    const UserSnapshot result = TrackIdentityReconcile::reconcile(snapshot);
    for (const Track& copy : {result.library[0], result.history[0].track, result.playlists[0].entries[0].track}) {
        EXPECT_EQ(copy.isrc, "USRC17607839") << copy.title;
        EXPECT_EQ(copy.catalogID, catalogSong("C")) << copy.title;
    }
    // Only identity facts travel. A copy's own title stays, even though it differs from the title
    // of the copy that lent the ISRC.
    EXPECT_EQ(result.history[0].track.title, "history copy");
    EXPECT_EQ(result.pins, snapshot.pins);
    EXPECT_EQ(result.playlists[0].name, "mix");
}

// Hyphens are not stripped, so neither text is valid, and no copy of i.1 has a code to put in its
// place. The field then becomes absent instead of keeping the bad text.
TEST(TrackIdentityReconcile, AMalformedISRCOnEveryCopyIsRemoved) {
    UserSnapshot snapshot;
    snapshot.library = {track(librarySong("i.1"), "a", "US-RC1-76-07839")};
    snapshot.preferences = {TrackPreference{track(librarySong("i.1"), "b", "nope"), TrackAffinity::liked, Date(1),
                                            std::nullopt, std::nullopt}};
    const UserSnapshot result = TrackIdentityReconcile::reconcile(snapshot);
    EXPECT_EQ(result.library[0].isrc, std::nullopt);
    EXPECT_EQ(result.preferences[0].track.isrc, std::nullopt);
}

TEST(TrackIdentityReconcile, PreferencesAreMergedAfterTheRewrite) {
    // The two preferences share nothing until the library lends the catalog copy's id to the
    // library copy.
    UserSnapshot snapshot;
    snapshot.library = {track(librarySong("i.1"), "library", std::nullopt, catalogSong("C"))};
    snapshot.preferences = {
        TrackPreference{track(librarySong("i.1"), "on library"), TrackAffinity::liked, Date(1), std::nullopt,
                        std::nullopt},
        TrackPreference{track(catalogSong("C"), "on catalog"), TrackAffinity::disliked, Date(2), std::nullopt,
                        std::nullopt},
    };
    const UserSnapshot result = TrackIdentityReconcile::reconcile(snapshot);
    // Once the library copy carries catalog song C, it shares a key with the preference stored on
    // C itself. Merging before the rewrite would have left two entries.
    ASSERT_EQ(result.preferences.size(), 1u);
    // The merged entry takes its track from the first member and its affinity from the later date:
    // the dislike of Date(2) beats the like of Date(1).
    EXPECT_EQ(result.preferences[0].track.title, "on library");
    EXPECT_EQ(result.preferences[0].affinity, TrackAffinity::disliked);
    EXPECT_EQ(result.library, (std::vector<Track>{track(librarySong("i.1"), "library", std::nullopt, catalogSong("C"))}));
}

TEST(TrackIdentityReconcile, LibraryFactsComeBeforeThoseOfLaterLists) {
    UserSnapshot snapshot;
    snapshot.library = {track(librarySong("i.1"), "library", "GBAYE0601498")};
    snapshot.history = {ListeningSession{UUID(), track(librarySong("i.1"), "history", "USRC17607839"), Date(3),
                                         std::nullopt, 10}};
    const UserSnapshot result = TrackIdentityReconcile::reconcile(snapshot);
    // Both codes are valid, so the order of reading decides and the history copy loses its own.
    // TrackIdentity::enriched differs here: there a track's own valid ISRC wins.
    EXPECT_EQ(result.history[0].track.isrc, "GBAYE0601498");
}

TEST(TrackIdentityReconcile, OnlyTheListsWithADisagreeingTrackAreRewritten) {
    // The history's copy lacks the library's ISRC; the library and the preferences agree already.
    UserSnapshot snapshot;
    snapshot.library = {track(librarySong("i.1"), "library", "USRC17607839"), track(librarySong("i.2"), "other")};
    // No copy of i.2 has an ISRC or a catalog id, so this preference has nothing to gain and its
    // list needs no rewrite.
    snapshot.preferences = {TrackPreference{track(librarySong("i.2"), "liked"), TrackAffinity::liked, Date(1),
                                            std::nullopt, std::nullopt}};
    snapshot.history = {ListeningSession{UUID(), track(librarySong("i.1"), "history copy"), Date(3), std::nullopt, 10}};

    const UserSnapshot result = TrackIdentityReconcile::reconcile(snapshot);
    // Equality would also hold for a list that was copied needlessly. Asking about shared items
    // pins that an unaffected list is handed on as it is.
    EXPECT_TRUE(result.library.sharesItemsWith(snapshot.library));
    EXPECT_TRUE(result.preferences.sharesItemsWith(snapshot.preferences));
    EXPECT_FALSE(result.history.sharesItemsWith(snapshot.history));
    EXPECT_EQ(result.history[0].track.isrc, "USRC17607839");
    // The list read still holds what it held.
    EXPECT_EQ(snapshot.history[0].track.isrc, std::nullopt);
}

}  // namespace
}  // namespace track_identity_reconcile_test
}  // namespace lorvane
