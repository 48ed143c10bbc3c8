// The kept preference list: every like, dislike and rest stored through it answers what storing
// through a whole pass answers, and the index it keeps is the one a rebuild makes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../CoreFixtures.h"
#include "LorvaneCore/model/TrackPreferenceList.h"
#include "LorvaneCore/model/TrackPreferences.h"

namespace lorvane {
namespace track_preference_list_test {
namespace {

using fixtures::catalogSong;
using fixtures::librarySong;
using fixtures::track;

enum class Change { like, dislike, rest, endRest };

struct Step {
    Track track;
    Change change;
};

// A stored list of `count` library songs with their catalog songs and ISRCs, one entry each.
std::vector<TrackPreference> stored(std::size_t count, bool normalised = true) {
    std::vector<TrackPreference> result;
    for (std::size_t index = 0; index < count; ++index) {
        std::string isrc = "USRC1760" + std::string(4 - std::to_string(index).size(), '0') + std::to_string(index);
        if (!normalised && index == 3) isrc = "usrc" + isrc.substr(4);
        const Track song = track(librarySong("i." + std::to_string(index)), "song", isrc, catalogSong(std::to_string(1000 + index)));
        result.push_back(TrackPreference{song, TrackAffinity::liked, Date(index), std::nullopt, std::nullopt});
    }
    return result;
}

// Catalog songs stored as a row or an older version keeps them: not in merged form (no catalog
// id beside the one their own id gives), with one stored library song that lacks its catalog twin.
std::vector<TrackPreference> unmerged(std::size_t count) {
    std::vector<TrackPreference> result;
    for (std::size_t index = 0; index < count; ++index) {
        const Track song = track(catalogSong(std::to_string(2000 + index)), "song", "GBAYE06" + std::to_string(10000 + index));
        result.push_back(TrackPreference{song, TrackAffinity::liked, Date(index), std::nullopt, std::nullopt});
    }
    result.push_back(TrackPreference{track(librarySong("i.9"), "bare"), TrackAffinity::disliked, Date(1), std::nullopt, std::nullopt});
    return result;
}

// The preference a user's change makes, as Taste builds it.
TrackPreference changed(const Step& step, const std::vector<TrackPreference>& list, double now) {
    TrackPreference preference = TrackPreferences::preference(step.track, list).value_or(
        TrackPreference{step.track, TrackAffinity::neutral, std::nullopt, std::nullopt, std::nullopt});
    auto toggled = [&](TrackAffinity target) { return preference.affinity == target ? TrackAffinity::neutral : target; };
    switch (step.change) {
    case Change::like: preference.setAffinity(Date(now), toggled(TrackAffinity::liked)); break;
    case Change::dislike: preference.setAffinity(Date(now), toggled(TrackAffinity::disliked)); break;
    case Change::rest: preference.rest(Date(now)); break;
    case Change::endRest: preference.endRest(); break;
    }
    return preference;
}

TEST(TrackPreferenceList, EveryStepAnswersWhatAWholePassAnswers) {
    const Track known = track(librarySong("i.5"), "song", "USRC17600005", catalogSong("1005"));
    const Track fresh = track(catalogSong("77"), "new", "GBAYE0601498");
    struct Case {
        const char* name;
        std::vector<TrackPreference> list;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"like, unlike and rest a stored song", stored(150),
         {{known, Change::like}, {known, Change::like}, {known, Change::rest}, {known, Change::endRest}, {known, Change::dislike}}},
        {"new songs past a chunk's end", stored(127),
         {{fresh, Change::like}, {track(catalogSong("78"), "another"), Change::dislike}, {fresh, Change::like}}},
        {"the catalog twin of a stored song", stored(70),
         {{track(catalogSong("1005"), "twin"), Change::dislike}, {known, Change::like}}},
        {"a stored copy completed from the asked track", stored(70),
         {{track(librarySong("i.500"), "bare"), Change::like}, {track(librarySong("i.500"), "bare", "FRZ039800212"), Change::rest},
          {track(catalogSong("99"), "same isrc", "FRZ039800212"), Change::like}}},
        {"a new song joining two stored ones", stored(70),
         {{track(catalogSong("1001"), "joins", "USRC17600002"), Change::like}, {known, Change::like}}},
        {"a list not yet one entry per recording", stored(70, false),
         {{known, Change::like}, {track(librarySong("i.3"), "song"), Change::dislike}, {known, Change::rest}}},
        {"an empty list", {}, {{fresh, Change::like}, {fresh, Change::like}, {known, Change::rest}}},
        {"a list not in merged form", unmerged(140),
         {{track(catalogSong("2003"), "song"), Change::like}, {track(catalogSong("2003"), "song"), Change::like}, {fresh, Change::dislike}}},
        {"a new song of a list not in merged form", unmerged(140), {{fresh, Change::like}, {track(catalogSong("2001"), "song"), Change::rest}}},
        {"a stored copy of a list not in merged form completed from the asked track", unmerged(10),
         {{track(librarySong("i.9"), "bare", "FRZ039800212", catalogSong("2004")), Change::like}, {fresh, Change::like}}},
        {"a stored copy's new ISRC joins another entry", unmerged(10),
         {{track(librarySong("i.9"), "bare", "GBAYE0610005"), Change::like}, {fresh, Change::like}}},
    };
    for (const auto& [c, adopted] : [&] {
             std::vector<std::pair<Case, bool>> runs;
             for (const Case& c : cases) {
                 runs.emplace_back(c, false);
                 runs.emplace_back(c, true);
             }
             return runs;
         }()) {
        SCOPED_TRACE(c.name);
        // Adopted as the taste model's preparation keeps a list, or first met at a store.
        SCOPED_TRACE(adopted ? "adopted" : "stored into");
        TrackPreferenceList kept;
        TrackPreferenceList::List list = c.list;
        if (adopted) kept.adopt(list);
        std::vector<TrackPreference> expected = c.list;
        double now = 10'000;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.track.id.rawValue);
            const TrackPreference preference = changed(step, expected, now += 60);
            expected = TrackPreferences::storing(preference, step.track, expected);
            list = kept.storing(preference, step.track, list);
            EXPECT_EQ(list.toVector(), expected);
            ASSERT_TRUE(kept.index());
            EXPECT_EQ(kept.index()->preferences(), TrackPreferenceIndex(expected).preferences());
            EXPECT_EQ(kept.index()->readsAsBuiltFrom(), TrackPreferenceIndex(expected).readsAsBuiltFrom());
        }
    }
}

// The first change of an adopted list not in merged form rewrites every entry not in merged form
// (a whole pass answers so), yet costs one chunk: the merged form was made when it was adopted.
TEST(TrackPreferenceList, TheFirstChangeOfAnAdoptedListNotInMergedFormChangesOneChunkOfItsMergedForm) {
    const std::vector<TrackPreference> list = unmerged(600);
    const TrackPreferenceList::List published(list);
    TrackPreferenceList kept;
    kept.adopt(published);
    ASSERT_NE(kept.mergedForm(), nullptr);
    const TrackPreferenceList::List merged = *kept.mergedForm();
    const Track song = track(catalogSong("2300"), "song");
    const TrackPreference like = changed({song, Change::like}, list, 90);
    const TrackPreferenceList::List stored = kept.storing(like, song, published);
    EXPECT_EQ(stored.toVector(), TrackPreferences::storing(like, song, list));
    EXPECT_TRUE(kept.storedIntoMergedForm());
    const std::size_t chunks = (merged.size() + TrackPreferenceList::List::chunkSize - 1) / TrackPreferenceList::List::chunkSize;
    std::size_t shared = 0;
    for (std::size_t chunk = 0; chunk < chunks; ++chunk) shared += merged.sharesChunkWith(stored, chunk) ? 1 : 0;
    EXPECT_EQ(shared, chunks - 1);
    EXPECT_EQ(kept.mergedForm(), nullptr);
}

TEST(TrackPreferenceList, AListFromElsewhereIsTakenAsGiven) {
    TrackPreferenceList kept;
    const Track song = track(librarySong("i.1"), "song");
    const TrackPreference like{song, TrackAffinity::liked, Date(1), std::nullopt, std::nullopt};
    kept.storing(like, song, TrackPreferenceList::List(stored(3)));
    // Another list, say from a sync, whose entry for the song says otherwise: the kept one is not used.
    std::vector<TrackPreference> synced = stored(3);
    synced[1].affinity = TrackAffinity::disliked;
    const Track other = track(librarySong("i.2"), "song", "USRC17600002", catalogSong("1002"));
    const TrackPreference rest = changed({other, Change::rest}, synced, 50);
    EXPECT_EQ(kept.storing(rest, other, TrackPreferenceList::List(synced)).toVector(),
              TrackPreferences::storing(rest, other, synced));
}

}  // namespace
}  // namespace track_preference_list_test
}  // namespace lorvane
