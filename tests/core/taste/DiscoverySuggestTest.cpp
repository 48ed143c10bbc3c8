// Suggestion scoring and selection: guards, canonical roots, drops, the score's terms, one
// suggestion per identity, the related and playlist seats and the limits.
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LorvaneCore/taste/DiscoveryEngine.h"

namespace lorvane {
namespace discovery_suggest_test {
namespace {

using Kind = DiscoveryCandidate::Kind;
using Origin = DiscoveryRoot::Origin;

constexpr double day = 86'400;
const Date now = Date::fromTimeIntervalSince1970(20'000 * day);

// An empty name stands for the default "Artist" plus the id; a test that must tell two listings of
// one artist apart passes its own.
DiscoveryRoot root(std::string id, Origin origin = Origin::pinned, bool enabled = true, std::string name = "") {
    return DiscoveryRoot{DiscoveryArtist{id, name.empty() ? "Artist " + id : name}, origin, enabled};
}

// An album by the root artist itself.
DiscoveryCandidate direct(std::string id, std::string rootID, Kind kind = Kind::album) {
    // Leaves relatedTo and contentDate empty. With no signals and no exposures such a candidate
    // scores exactly 20, the base figure of the tests below.
    DiscoveryCandidate candidate;
    candidate.id = std::move(id);
    // Reads the id from the candidate, because the parameter has just been moved from.
    candidate.title = "Title " + candidate.id;
    candidate.artist = DiscoveryArtist{rootID, "Artist " + rootID};
    candidate.rootID = rootID;
    candidate.kind = kind;
    return candidate;
}

// A release of `artist`, related to the root.
DiscoveryCandidate related(std::string id, std::string rootID, std::string artist, Kind kind = Kind::album) {
    // Starts from a direct candidate and changes only what makes it related. All three must agree:
    // another artist than the root, and a relatedTo equal to rootID. Its base score is 17, against
    // 20 for a direct one.
    auto candidate = direct(std::move(id), rootID, kind);
    candidate.artist = DiscoveryArtist{artist, "Artist " + artist};
    candidate.relatedTo = rootID;
    return candidate;
}

// Worth 5 today, and it still counts when learning is switched off. The id follows the artist, so
// two calls for one artist would be repeats of the same signal.
DiscoverySignal more(std::string artist) {
    return DiscoverySignal{"direction:" + artist, artist, DiscoverySignal::Kind::more, now, 0, std::nullopt};
}

std::vector<DiscoverySuggestion> suggest(const DiscoveryInput& input, DiscoveryPolicy policy = {}) {
    return DiscoveryEngine::suggest(input, now, policy);
}

std::vector<std::string> identities(const std::vector<DiscoverySuggestion>& suggestions) {
    std::vector<std::string> result;
    for (const auto& s : suggestions) result.push_back(s.candidate.identity());
    return result;
}

// Ten roots with five albums each leave 20 after two per artist, so it is the limit that stops the
// count: 50 is cut to 12, and 5 is kept. A limit, perArtist or perRoot below one gives an empty
// result.
TEST(DiscoverySuggest, PoliciesBelowOneGiveNothingAndTheLimitStopsAtTwelve) {
    DiscoveryInput input;
    for (int r = 0; r < 10; ++r) {
        input.roots.push_back(root(std::to_string(r)));
        for (int c = 0; c < 5; ++c) input.candidates.push_back(direct(std::to_string(r * 10 + c), std::to_string(r)));
    }
    struct Row {
        DiscoveryPolicy policy;
        std::size_t expected;
    };
    const Row rows[] = {
        {{0, 2, 4, 0.25}, 0}, {{-1, 2, 4, 0.25}, 0}, {{12, 0, 4, 0.25}, 0}, {{12, 2, 0, 0.25}, 0},
        {{50, 2, 4, 0.25}, 12}, {{5, 2, 4, 0.25}, 5}, {{}, 12},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(suggest(input, row.policy).size(), row.expected) << row.policy.limit;
    }
    // Pins the defaults by value, since the {} row above and most other tests rest on them.
    const DiscoveryPolicy defaults;
    EXPECT_EQ(defaults.limit, 12);
    EXPECT_EQ(defaults.perArtist, 2);
    EXPECT_EQ(defaults.perRoot, 4);
    EXPECT_EQ(defaults.relatedFraction, 0.25);
}

// The score is affinity plus base plus freshness: 2 + 20 + 12 x exp(-30 / 30) = 26.415. The
// freshness bonus of up to 12 fades with a time constant of 30 days.
TEST(DiscoverySuggest, ScoresADirectAlbumByAffinityFreshnessAndRepeats) {
    DiscoveryInput input;
    input.roots = {root("1")};
    auto album = direct("10", "1");
    album.contentDate = now.addingTimeInterval(-30 * day);
    input.candidates = {album};
    // A like 45 x ln 1.5 days old weighs exactly 2.
    input.tasteSignals = {DiscoverySignal{"like:x:1", "1", DiscoverySignal::Kind::liked,
                                     now.addingTimeInterval(-45 * day * std::log(1.5)), 0, std::nullopt}};

    auto fresh = suggest(input);
    ASSERT_EQ(fresh.size(), 1u);
    EXPECT_NEAR(fresh[0].score, 2 + (20 + 12 * std::exp(-1.0)), 1e-9);
    EXPECT_NEAR(fresh[0].score, 26.415, 1e-3);
    EXPECT_NEAR(fresh[0].affinity, 2, 1e-9);
    EXPECT_EQ(fresh[0].freshness, DiscoverySuggestion::Freshness::release);
    EXPECT_EQ(fresh[0].root, root("1"));

    // Exposures are matched by identity text. Having been shown costs 6, fading over 604,800 s or
    // seven days: a day later 6 x exp(-1 / 7) = 5.201 is left.
    input.seen = {DiscoveryExposure{"album:10", now.addingTimeInterval(-day)}};
    auto shown = suggest(input);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NEAR(fresh[0].score - shown[0].score, 6 * std::exp(-86'400.0 / 604'800), 1e-9);
    EXPECT_NEAR(fresh[0].score - shown[0].score, 5.201, 1e-3);
}

// An exposure counts from the reset date up to now, both ends included. The reset lies one day
// back, so the last row still costs 6 x exp(-1 / 7), while the one two days old is forgotten.
TEST(DiscoverySuggest, ExposuresOutsideTheirWindowCostNothing) {
    DiscoveryInput input;
    input.roots = {root("1")};
    input.candidates = {direct("10", "1")};
    input.learningSince = now.addingTimeInterval(-day);
    struct Row {
        const char* name;
        double age;
        double penalty;
    };
    const Row rows[] = {
        {"shown exactly now", 0, 6},
        {"shown after now", -1, 0},
        {"shown before the reset", 2 * day, 0},
        {"shown at the reset", day, 6 * std::exp(-day / 604'800)},
    };
    for (const auto& row : rows) {
        input.seen = {DiscoveryExposure{"album:10", now.addingTimeInterval(-row.age)}};
        // With no content date there is no freshness term, so the score is 20 less the penalty.
        // Using at(0) turns an empty result into a failed test instead of a read past the end.
        EXPECT_NEAR(suggest(input).at(0).score, 20 - row.penalty, 1e-9) << row.name;
    }
}

// For a related candidate the root's affinity weighs 0.65 and the candidate artist's 0.35, and
// each is clamped to 8 before they are combined.
TEST(DiscoverySuggest, CombinedAffinityIsWeightedAndClamped) {
    DiscoveryInput input;
    input.roots = {root("1")};
    input.candidates = {related("10", "1", "2")};
    const auto likes = [](std::string artist, int count) {
        std::vector<DiscoverySignal> result;
        for (int i = 0; i < count; ++i) {
            // The index keeps the ids distinct; likes sharing an id would be reduced to the newest
            // and never reach the clamp.
            result.push_back({"like:" + std::to_string(i) + ":" + artist, artist, DiscoverySignal::Kind::liked, now, 0,
                               std::nullopt});
        }
        return result;
    };
    auto both = likes("1", 3);
    for (auto& s : likes("2", 3)) both.push_back(s);
    input.tasteSignals = both;
    // Three likes make 9 for either artist, clamped to 8, and 0.65 x 8 + 0.35 x 8 is 8 again.
    EXPECT_NEAR(suggest(input).at(0).affinity, 8, 1e-9);

    input.tasteSignals = likes("1", 3);
    input.tasteSignals.push_back({"direction:2", "2", DiscoverySignal::Kind::less, now, 0, std::nullopt});
    input.tasteSignals.push_back({"direction:1", "1", DiscoverySignal::Kind::more, now, 0, std::nullopt});
    // Root 8 (9 + 5 clamped), candidate artist -7.
    EXPECT_NEAR(suggest(input).at(0).affinity, 0.65 * 8 + 0.35 * -7, 1e-9);
    // 5.2 - 2.45 = 2.75, on a base of 17 gives 19.75. Clamping only after the sum would let the
    // root's 14 through and give an affinity of 6.65.
    EXPECT_NEAR(suggest(input).at(0).score, 17 + 0.65 * 8 + 0.35 * -7, 1e-9);
}

// Each row differs from a valid candidate in one respect, so a wrong result points at a single
// rule. A candidate is tied to its root in one of two ways: it is by the root artist and has no
// relatedTo, or it is by another artist and relatedTo equals its rootID.
TEST(DiscoverySuggest, DropsCandidatesThatMayNotBeSuggested) {
    struct Row {
        const char* name;
        DiscoveryCandidate candidate;
        bool kept;
    };
    auto unplayable = direct("10", "1");
    unplayable.playable = false;
    auto blocked = direct("10", "1");
    // One blocked song among the known tracks is enough to drop the whole album.
    blocked.knownTrackIDs = {"s1", "s2"};
    auto unblocked = direct("10", "1");
    unblocked.knownTrackIDs = {"s3"};
    auto future = direct("10", "1");
    future.contentDate = now.addingTimeInterval(1);
    auto present = direct("10", "1");
    present.contentDate = now;
    auto directWithRelated = direct("10", "1");
    directWithRelated.relatedTo = "1";
    auto relatedElsewhere = related("10", "1", "2");
    relatedElsewhere.relatedTo = "3";
    auto unrelated = related("10", "1", "2");
    unrelated.relatedTo.reset();
    const Row rows[] = {
        {"a playable album", direct("10", "1"), true},
        {"no root of its id", direct("10", "9"), false},
        {"unplayable", unplayable, false},
        {"excluded", direct("excluded", "1"), false},
        {"holding a blocked song", blocked, false},
        {"holding no blocked song", unblocked, true},
        {"dated a second ahead", future, false},
        {"dated exactly now", present, true},
        {"the root's own with relatedTo", directWithRelated, false},
        {"related to another root", relatedElsewhere, false},
        {"another artist without relatedTo", unrelated, false},
    };
    for (const auto& row : rows) {
        DiscoveryInput input;
        // Root "3" is listed so that the candidate related to it fails for naming a root other
        // than its rootID, not for naming an unknown one.
        input.roots = {root("1"), root("3")};
        input.candidates = {row.candidate};
        input.blockedTracks = {"s2"};
        // Exclusions hold identities, kind included, not bare ids.
        input.excludedContent = {"album:excluded"};
        EXPECT_EQ(suggest(input).size(), row.kept ? 1u : 0u) << row.name;
    }
    // Dated exactly now: the whole freshness bonus.
    DiscoveryInput input;
    input.roots = {root("1")};
    input.candidates = {present};
    // 20 for a direct album plus the undiminished 12 at age zero.
    EXPECT_NEAR(suggest(input).at(0).score, 32, 1e-9);
}

// One disabled listing switches the root off even beside an enabled one, as in the query plan.
TEST(DiscoverySuggest, RootsSwitchedOffAnywhereAndThePinnedRootWins) {
    DiscoveryInput input;
    input.candidates = {direct("10", "1")};
    input.roots = {};
    EXPECT_TRUE(suggest(input).empty());
    input.roots = {root("1", Origin::pinned, false)};
    EXPECT_TRUE(suggest(input).empty());
    input.roots = {root("1", Origin::importedFavorite), root("1", Origin::pinned, false)};
    EXPECT_TRUE(suggest(input).empty());

    // The pinned listing comes second and has the later name, so neither the order of the list nor
    // that of the names could pick it by chance.
    input.roots = {root("1", Origin::importedFavorite, true, "A"), root("1", Origin::pinned, true, "Z")};
    const auto result = suggest(input);
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].root.origin, Origin::pinned);
    EXPECT_EQ(result[0].root.artist.name, "Z");
}

// The playlist is given first to show that the order of the input does not decide ties.
TEST(DiscoverySuggest, EqualScoresOrderByIdentityThenByRoot) {
    DiscoveryInput input;
    input.roots = {root("1"), root("2")};
    input.candidates = {direct("10", "1", Kind::playlist), direct("10", "1", Kind::album)};
    EXPECT_EQ(identities(suggest(input)), (std::vector<std::string>{"album:10", "playlist:10"}));

    // One album through two roots with equal scores: once, under the smaller root id.
    input.candidates = {related("50", "2", "9"), related("50", "1", "9")};
    const auto once = suggest(input);
    ASSERT_EQ(once.size(), 1u);
    EXPECT_EQ(once[0].root.artist.id, "1");

    // Through two roots with different scores: under the one that scores higher.
    input.tasteSignals = {more("2")};
    const auto better = suggest(input);
    ASSERT_EQ(better.size(), 1u);
    EXPECT_EQ(better[0].root.artist.id, "2");
}

// All 24 candidates are related, so there is nothing direct to fill the other seats and the size
// of the result is the related share itself. Four per root would allow 16, enough for a full
// twelve.
TEST(DiscoverySuggest, RelatedShareFollowsTheFraction) {
    DiscoveryInput input;
    input.roots = {root("1"), root("2"), root("3"), root("4")};
    for (int r = 1; r <= 4; ++r) {
        for (int a = 0; a < 3; ++a) {
            for (int c = 0; c < 2; ++c) {
                const std::string artist = std::to_string(r * 100 + a);
                input.candidates.push_back(related(artist + "-" + std::to_string(c), std::to_string(r), artist));
            }
        }
    }
    struct Row {
        double fraction;
        std::int64_t limit;
        std::size_t expected;
    };
    // The share is rounded up: 0.25 x 5 = 1.25 gives 2 seats. A fraction above 1 acts as 1, while
    // a negative, infinite or NaN one gives no related seats at all.
    const Row rows[] = {
        {0.25, 12, 3}, {0.25, 5, 2}, {0, 12, 0}, {-1, 12, 0}, {INFINITY, 12, 0}, {NAN, 12, 0}, {2, 12, 12}, {1, 12, 12},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(suggest(input, {row.limit, 2, 4, row.fraction}).size(), row.expected) << row.fraction;
    }
}

// The eight liked roots offer 16 albums at 25 points within the artist limit, more than the twelve
// seats. On score alone neither the playlist at 20 nor the related albums at 17 would get in.
TEST(DiscoverySuggest, TheBestRelatedAndTheBestPlaylistAlwaysHaveASeat) {
    DiscoveryInput input;
    for (int r = 1; r <= 8; ++r) {
        const std::string id = std::to_string(r);
        input.roots.push_back(root(id));
        input.tasteSignals.push_back(more(id));
        for (int c = 0; c < 3; ++c) input.candidates.push_back(direct(id + "-" + std::to_string(c), id));
    }
    input.roots.push_back(root("90"));
    input.candidates.push_back(related("rel", "90", "91"));
    input.candidates.push_back(related("rel2", "90", "92"));
    input.candidates.push_back(direct("list", "90", Kind::playlist));

    const auto result = suggest(input);
    ASSERT_EQ(result.size(), 12u);
    const auto ids = identities(result);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "album:rel"), 1);
    // A quarter of twelve would allow three related albums, but that share is a ceiling: only the
    // best one has a seat kept for it. Both score 17, and "album:rel" wins the tie as the smaller
    // identity.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "album:rel2"), 0);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "playlist:list"), 1);
    // Ordered by score all the same: the two seats come last.
    EXPECT_EQ(ids.back(), "album:rel");
    EXPECT_EQ(ids[10], "playlist:list");
    for (std::size_t i = 1; i < result.size(); ++i) EXPECT_GE(result[i - 1].score, result[i].score);
}

// Root "1" has six albums by one artist and stops at 2 by the artist limit. Root "2" has four
// artists with three albums each and stops at 4 by the root limit. The result holds 6 of 12
// places: the limits are not relaxed to fill it.
TEST(DiscoverySuggest, KeepsTheArtistAndRootLimits) {
    DiscoveryInput input;
    input.roots = {root("1"), root("2")};
    for (int c = 0; c < 6; ++c) input.candidates.push_back(direct("a" + std::to_string(c), "1"));
    for (int a = 0; a < 4; ++a) {
        for (int c = 0; c < 3; ++c) {
            const std::string artist = "7" + std::to_string(a);
            input.candidates.push_back(related(artist + std::to_string(c), "2", artist));
        }
    }
    // A fraction of 1 takes the related share out of play, leaving the other two limits to act.
    const auto result = suggest(input, {12, 2, 4, 1});
    std::map<std::string, int> perArtist;
    std::map<std::string, int> perRoot;
    for (const auto& s : result) {
        ++perArtist[s.candidate.artist.id];
        ++perRoot[s.root.artist.id];
    }
    for (const auto& [artist, count] : perArtist) EXPECT_LE(count, 2) << artist;
    EXPECT_EQ(perRoot["1"], 2);
    EXPECT_EQ(perRoot["2"], 4);
}

// With the switch off the like is ignored, but the direction's 5 and the penalty of 6 for having
// been shown still apply: 20, then 25, then 19.
TEST(DiscoverySuggest, LearningSwitchedOffKeepsOnlyDirections) {
    DiscoveryInput input;
    input.roots = {root("1")};
    input.candidates = {direct("10", "1")};
    input.tasteSignals = {DiscoverySignal{"like:x:1", "1", DiscoverySignal::Kind::liked, now, 0, std::nullopt}};
    input.learningEnabled = false;
    EXPECT_NEAR(suggest(input).at(0).score, 20, 1e-9);
    input.tasteSignals.push_back(more("1"));
    EXPECT_NEAR(suggest(input).at(0).score, 25, 1e-9);
    input.seen = {DiscoveryExposure{"album:10", now}};
    EXPECT_NEAR(suggest(input).at(0).score, 19, 1e-9);
    // Evidence before the reset is ignored whatever the switch says.
    input.learningEnabled = true;
    input.seen.clear();
    // The reset is one second after now, so the like and the direction both fall before it and the
    // score is back to the bare 20.
    input.learningSince = now.addingTimeInterval(1);
    EXPECT_NEAR(suggest(input).at(0).score, 20, 1e-9);
}


// Listening read where its owner keeps it counts as the same signals given in the list, ahead of
// the directions, under the same switch and reset date.
TEST(DiscoverySuggest, SignalsReadInPlaceCountAsTheSameSignalsGiven) {
    // The first like is two days old and so falls before the reset of the second case, while the
    // others stay; a reset applied to only one of the two sources would show up as a difference.
    const std::vector<DiscoverySignal> listened{
        {"like:a:1", "1", DiscoverySignal::Kind::liked, now.addingTimeInterval(-2 * day), 0, std::nullopt},
        {"like:b:1", "1", DiscoverySignal::Kind::liked, now, 0, std::nullopt},
        {"like:c:2", "2", DiscoverySignal::Kind::liked, now, 0, std::nullopt}};
    struct Case {
        bool learns;
        std::optional<Date> since;
    };
    for (const Case c : {Case{true, std::nullopt}, Case{true, now.addingTimeInterval(-day)}, Case{false, std::nullopt}}) {
        DiscoveryInput given;
        given.roots = {root("1")};
        // The related candidate draws on the affinity of both artists and the direct one on the
        // root's alone, so both ways of combining are compared.
        given.candidates = {related("10", "1", "2"), direct("11", "1")};
        given.learningEnabled = c.learns;
        given.learningSince = c.since;
        // Copied before any signals are set, so the two inputs differ only in where the listening
        // sits.
        DiscoveryInput inPlace = given;
        given.tasteSignals = listened;
        given.tasteSignals.push_back(more("2"));
        inPlace.keptSignals = listened;
        inPlace.tasteSignals = {more("2")};
        const auto expected = suggest(given);
        const auto answered = suggest(inPlace);
        // Must stop the test on a mismatch: the loop indexes both results by the size of one.
        ASSERT_EQ(identities(answered), identities(expected)) << c.learns;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_DOUBLE_EQ(answered[i].affinity, expected[i].affinity) << c.learns << i;
            EXPECT_DOUBLE_EQ(answered[i].score, expected[i].score) << c.learns << i;
        }
    }
}

}  // namespace
}  // namespace discovery_suggest_test
}  // namespace lorvane
