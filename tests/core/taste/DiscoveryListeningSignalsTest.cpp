// Likes and sessions turned into signals: per credited catalog artist, borrowed credits, and
// the silence of disliked songs.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LorvaneCore/taste/DiscoveryListeningSignals.h"

namespace lorvane {
namespace discovery_listening_signals_test {
namespace {

using Kind = DiscoverySignal::Kind;

// The origin is a parameter because only catalog artists yield signals; tests pass library to get
// a credit that must be passed over.
MusicResource artist(std::string id, ResourceOrigin origin = ResourceOrigin::catalog) {
    return MusicResource{ResourceID{std::move(id), ResourceKind::artist, origin}, "Artist", "", {}, {}, {}, {}};
}

// Empty credits (nullopt) describe a track that does not know its artists, the case in which
// credits are borrowed from another copy of the song.
Track song(std::string id, std::optional<std::vector<MusicResource>> credits, std::optional<double> duration = 200,
           ResourceOrigin origin = ResourceOrigin::catalog) {
    Track::Parts parts;
    parts.id = ResourceID{std::move(id), ResourceKind::song, origin};
    parts.title = "Song";
    parts.duration = duration;
    parts.creditedArtists = std::move(credits);
    return Track(std::move(parts));
}

// Passing nullopt as the date makes an undated preference, which cannot become a signal.
TrackPreference preference(Track track, TrackAffinity affinity, std::optional<Date> at = Date(100)) {
    return TrackPreference{std::move(track), affinity, at, std::nullopt, std::nullopt};
}

// The text must be a valid UUID, as the parse result is dereferenced without a check.
ListeningSession session(const char* uuid, Track track, double seconds, Date startedAt = Date(50)) {
    return ListeningSession{*UUID::parse(uuid), std::move(track), startedAt, std::nullopt, seconds};
}

// Written in upper case because the expected signal ids are built from these very texts and
// compared with the ones built from the parsed UUID.
const char* const uuidA = "AAAAAAAA-0000-4000-8000-000000000001";
const char* const uuidB = "BBBBBBBB-0000-4000-8000-000000000002";

// Keeps the order of the signals, so comparing the result with a list checks their order as well
// as their content.
std::vector<std::string> ids(const std::vector<DiscoverySignal>& signals) {
    std::vector<std::string> result;
    for (const auto& s : signals) result.push_back(s.id);
    return result;
}

TEST(DiscoveryListeningSignals, EmptySnapshotGivesNothing) {
    EXPECT_TRUE(DiscoveryListeningSignals::listeningSignals(UserSnapshot{}).empty());
}

// Likes come before listens, sessions keep the order of the history, and within one song the
// artists go in text order, so "20" precedes "3". The second session's track carries no credits
// and takes those of the liked copy with the same id: two likes and four listens in all.
TEST(DiscoveryListeningSignals, ALikedSongHeardTwiceGivesOneLikeThenTwoListens) {
    const auto liked = song("1", std::vector{artist("20"), artist("3")});
    UserSnapshot snapshot;
    snapshot.preferences = {preference(liked, TrackAffinity::liked)};
    snapshot.history = {session(uuidA, liked, 30), session(uuidB, song("1", std::nullopt, std::nullopt), 0, Date(40))};
    const auto signals = DiscoveryListeningSignals::listeningSignals(snapshot);
    EXPECT_EQ(ids(signals), (std::vector<std::string>{
                                "like:1:20", "like:1:3", std::string("listen:") + uuidA + ":20",
                                std::string("listen:") + uuidA + ":3", std::string("listen:") + uuidB + ":20",
                                std::string("listen:") + uuidB + ":3"}));
    // A like is dated by its preference (100) and has neither seconds nor duration. The listen
    // below is dated by the start of its session (50) and carries the 30 s heard and the track's
    // own 200 s.
    EXPECT_EQ(signals[0], (DiscoverySignal{"like:1:20", "20", Kind::liked, Date(100), 0, std::nullopt}));
    EXPECT_EQ(signals[2], (DiscoverySignal{std::string("listen:") + uuidA + ":20", "20", Kind::listened, Date(50), 30, 200.0}));
    // The second session's track has no duration of its own: none is made up.
    EXPECT_EQ(signals[4].duration, std::nullopt);
    // A session of zero seconds still yields its signals. Whether a listen is long enough is
    // decided later, in DiscoveryEngine::artistAffinity.
    EXPECT_EQ(signals[4].seconds, 0);
}

// The dislike silences the song's history too: 300 s heard of a 200 s song would otherwise be a
// strong listen. The undated like is dropped because a signal needs a date to decay from.
TEST(DiscoveryListeningSignals, DislikedSongsAndLikesWithoutADateYieldNothing) {
    const auto disliked = song("1", std::vector{artist("2")});
    const auto undated = song("5", std::vector{artist("6")});
    UserSnapshot snapshot;
    snapshot.preferences = {preference(disliked, TrackAffinity::disliked),
                            preference(undated, TrackAffinity::liked, std::nullopt)};
    snapshot.history = {session(uuidA, disliked, 300)};
    EXPECT_TRUE(DiscoveryListeningSignals::listeningSignals(snapshot).empty());
}

// Credits count as missing when none of them is a catalog artist, so "l.9" does not stop the
// lookup and song "1" borrows artist "7" from its library copy.
TEST(DiscoveryListeningSignals, LibraryCreditsAreIgnoredAndCreditsAreBorrowedFromOtherCopies) {
    // Its only credit is a library artist: the history knows a copy with catalog credits.
    const auto bare = song("1", std::vector{artist("l.9", ResourceOrigin::library)});
    UserSnapshot snapshot;
    snapshot.library = {song("1", std::vector{artist("7")})};
    snapshot.history = {session(uuidA, bare, 10)};
    EXPECT_EQ(ids(DiscoveryListeningSignals::listeningSignals(snapshot)),
              (std::vector<std::string>{std::string("listen:") + uuidA + ":7"}));

    // A library song finds the credits of its catalog copy; the last copy met wins.
    auto librarySong = song("i.1", std::nullopt, 200, ResourceOrigin::library);
    // This id is the only link between "i.1" and song "42"; without it the session would find no
    // credits and give no signal.
    librarySong.catalogID = ResourceID{"42", ResourceKind::song, ResourceOrigin::catalog};
    UserSnapshot borrowed;
    borrowed.library = {song("42", std::vector{artist("8")})};
    // Preferences are met after the library, so artist "9" replaces "8". The neutral preference
    // lends its credits but gives no signal of its own.
    borrowed.preferences = {preference(song("42", std::vector{artist("9")}), TrackAffinity::neutral)};
    borrowed.history = {session(uuidA, librarySong, 10)};
    EXPECT_EQ(ids(DiscoveryListeningSignals::listeningSignals(borrowed)),
              (std::vector<std::string>{std::string("listen:") + uuidA + ":9"}));
}

// Library songs only lend credits. Artist "4" does not turn up in the result, because song "9" is
// neither liked nor heard, and the session of "5" yields nothing, as no copy knows its artists.
TEST(DiscoveryListeningSignals, CreditsAreBorrowedByCatalogIDAndACopyWithoutCreditsTakesNothingAway) {
    // The library names the catalog song only through its copies' catalog ids; the later copy
    // has no credits and leaves the earlier one's in place. A liked song borrows by its own id.
    auto credited = song("i.1", std::vector{artist("8")}, 200, ResourceOrigin::library);
    credited.catalogID = ResourceID{"42", ResourceKind::song, ResourceOrigin::catalog};
    auto uncredited = song("i.2", std::nullopt, 200, ResourceOrigin::library);
    uncredited.catalogID = credited.catalogID;
    UserSnapshot snapshot;
    snapshot.library = {credited, uncredited, song("7", std::vector{artist("3")}), song("9", std::vector{artist("4")})};
    snapshot.preferences = {preference(song("7", std::nullopt), TrackAffinity::liked)};
    snapshot.history = {session(uuidA, song("42", std::nullopt), 10), session(uuidB, song("5", std::nullopt), 10)};
    EXPECT_EQ(ids(DiscoveryListeningSignals::listeningSignals(snapshot)),
              (std::vector<std::string>{"like:7:3", std::string("listen:") + uuidA + ":8"}));
}

// Ids are sorted as text, not as numbers, which puts "10" before "9". The repeated "9" is kept
// once.
TEST(DiscoveryListeningSignals, ArtistIDsAreCatalogArtistsSortedWithoutRepeats) {
    auto album = artist("1");
    // Only the kind changes and the origin stays catalog, so this credit can be dropped for its
    // kind alone; the library artist "5" tests the origin.
    album.id.kind = ResourceKind::album;
    const auto track = song("s", std::vector{artist("9"), artist("10"), artist("9"), album,
                                             artist("5", ResourceOrigin::library)});
    EXPECT_EQ(DiscoveryListeningSignals::artistIDs(track), (std::vector<std::string>{"10", "9"}));
}

}  // namespace
}  // namespace discovery_listening_signals_test
}  // namespace lorvane
