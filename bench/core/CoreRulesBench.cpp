// Benchmarks of the core rules on a large user snapshot: building the preference index,
// answering preference questions through the index and the recording lookup, and sorting a
// browse list by title. The library size is a parameter, so a flat per-question time shows a
// question does not scan the library; the preferences are either a fixed 5,000 or one for every
// tenth song, as a library grows.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "../../core/src/navigation/CollationSort.h"
#include "GeneratedTitle.h"
#include "LorvaneCore/model/RecordingLookup.h"
#include "LorvaneCore/model/TrackPreferenceIndex.h"
#include "LorvaneCore/foundation/Text.h"
#include "LorvaneCore/navigation/BrowseDerivation.h"
#include "LorvaneCore/navigation/BrowseOrdering.h"
#include "LorvaneCore/navigation/CollationKeyMemo.h"

namespace {

using namespace lorvane;

constexpr std::size_t fixedPreferenceCount = 5'000;
constexpr std::size_t questionCount = 50'000;

std::string digits(std::size_t value, std::size_t width) {
    std::string text = std::to_string(value);
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

using bench::generatedTitle;

// Library song n: a library id, its catalog twin, and (nine in ten) an ISRC.
Track librarySong(std::size_t n, std::mt19937& random) {
    std::optional<std::string> isrc;
    if (n % 10 != 0) isrc = "USLV1" + digits(n, 7);
    return Track(Track::Parts{.id = ResourceID{"i." + digits(n, 8), ResourceKind::song, ResourceOrigin::library},
                              .title = generatedTitle(random),
                              .artist = "Artist " + std::to_string(n % 700),
                              .album = "Album " + std::to_string(n % 4000),
                              .duration = 180.0 + double(n % 200),
                              .isrc = isrc,
                              .catalogID = ResourceID{std::to_string(1'000'000 + n), ResourceKind::song,
                                                      ResourceOrigin::catalog},
                              .trackNumber = std::int64_t(n % 14 + 1),
                              .discNumber = std::int64_t(1)});
}

// The catalog twin of library song n, as a search or a station would bring it.
Track catalogTwin(const Track& library) {
    Track twin = library;
    twin.id = *library.catalogID;
    twin.catalogID.reset();
    return twin;
}

struct Fixture {
    std::shared_ptr<const UserSnapshot> snapshot;
    std::vector<Track> questions;
};

// With `preferenceCount` 0, one preference for every tenth song.
Fixture makeFixture(std::size_t librarySize, std::size_t preferenceCount) {
    if (preferenceCount == 0) preferenceCount = librarySize / 10;
    std::mt19937 random(20'240'521);
    auto snapshot = std::make_shared<UserSnapshot>();
    snapshot->library.reserve(librarySize);
    for (std::size_t n = 0; n < librarySize; ++n) snapshot->library.push_back(librarySong(n, random));

    // Preferences on library copies, catalog twins, and now and then both copies of one song.
    std::uniform_int_distribution<std::size_t> anySong(0, librarySize - 1);
    for (std::size_t i = 0; i < preferenceCount; ++i) {
        const Track& song = snapshot->library[anySong(random)];
        const Track stored = i % 3 == 0 ? catalogTwin(song) : song;
        const auto affinity = i % 4 == 0 ? TrackAffinity::disliked : TrackAffinity::liked;
        snapshot->preferences.push_back(TrackPreference{stored, affinity, Date(double(i)), std::nullopt, std::nullopt});
    }

    Fixture fixture;
    fixture.snapshot = snapshot;
    fixture.questions.reserve(questionCount);
    for (std::size_t i = 0; i < questionCount; ++i) {
        const Track& song = snapshot->library[anySong(random)];
        fixture.questions.push_back(i % 2 == 0 ? song : catalogTwin(song));
    }
    return fixture;
}

const Fixture& fixtureFor(std::size_t librarySize, std::size_t preferenceCount = fixedPreferenceCount) {
    static std::map<std::pair<std::size_t, std::size_t>, Fixture> fixtures;
    auto [slot, added] = fixtures.try_emplace({librarySize, preferenceCount});
    if (added) slot->second = makeFixture(librarySize, preferenceCount);
    return slot->second;
}

// Preferences that grow with the library: 500 at 5,000 songs, 5,000 at 50,000.
const Fixture& grownFixtureFor(std::size_t librarySize) { return fixtureFor(librarySize, 0); }

void BM_PreferenceIndexBuild(benchmark::State& state) {
    const Fixture& fixture = fixtureFor(std::size_t(state.range(0)));
    const std::vector<TrackPreference> preferences = fixture.snapshot->preferences.toVector();
    for (auto _ : state) {
        TrackPreferenceIndex index(preferences);
        benchmark::DoNotOptimize(index);
    }
    state.SetLabel("5,000 preferences");
}
BENCHMARK(BM_PreferenceIndexBuild)->Arg(50'000)->Unit(benchmark::kMillisecond);

void BM_PreferenceIndexQuestions(benchmark::State& state) {
    const Fixture& fixture = fixtureFor(std::size_t(state.range(0)));
    const TrackPreferenceIndex index(fixture.snapshot->preferences.toVector());
    std::size_t found = 0;
    for (auto _ : state) {
        for (const Track& question : fixture.questions) found += index.find(question) != nullptr;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(std::int64_t(state.iterations() * questionCount));
    state.SetLabel("50,000 questions");
}
BENCHMARK(BM_PreferenceIndexQuestions)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

// The first question of a fresh lookup builds its map over the library and its index.
void BM_RecordingLookupBuild(benchmark::State& state) {
    const Fixture& fixture = fixtureFor(std::size_t(state.range(0)));
    for (auto _ : state) {
        RecordingLookup lookup;
        benchmark::DoNotOptimize(lookup.preference(fixture.questions.front(), fixture.snapshot));
    }
}
BENCHMARK(BM_RecordingLookupBuild)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

void BM_RecordingLookupQuestions(benchmark::State& state) {
    const Fixture& fixture = fixtureFor(std::size_t(state.range(0)));
    RecordingLookup lookup;
    lookup.preference(fixture.questions.front(), fixture.snapshot);
    std::size_t found = 0;
    for (auto _ : state) {
        for (const Track& question : fixture.questions) found += lookup.preference(question, fixture.snapshot) != nullptr;
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(std::int64_t(state.iterations() * questionCount));
    state.SetLabel("50,000 questions");
}
BENCHMARK(BM_RecordingLookupQuestions)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond);

void BM_SortTracksByTitle(benchmark::State& state) {
    const Fixture& fixture = fixtureFor(std::size_t(state.range(0)));
    for (auto _ : state) {
        auto sorted = BrowseOrdering::sortedTracks(fixture.snapshot->library, BrowseSort::title);
        benchmark::DoNotOptimize(sorted);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * state.range(0));
}
BENCHMARK(BM_SortTracksByTitle)->Arg(50'000)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

double threadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Processor seconds of one round of questions, best of `rounds`: on a shared machine the wall
// clock counts other programs' turns too.
template <class Ask>
double secondsPerRound(int rounds, Ask ask) {
    double best = 1e9;
    for (int round = 0; round < rounds; ++round) {
        const double start = threadSeconds();
        ask();
        best = std::min(best, threadSeconds() - start);
    }
    return best;
}

// The ids a lookup over the fixture holds (every library song and its catalog twin), and the
// questions' ids: a bare hash-set probe per question is the least any exact lookup by id pays.
struct BareIDs {
    std::unordered_set<std::string> known;
    std::vector<const std::string*> asked;
};

BareIDs bareIDs(const Fixture& fixture) {
    BareIDs ids;
    for (const Track& song : fixture.snapshot->library) {
        ids.known.insert(song.id.rawValue);
        ids.known.insert(song.catalogID->rawValue);
    }
    for (const Track& question : fixture.questions) ids.asked.push_back(&question.id.rawValue);
    return ids;
}

// The goal: a question costs the same whatever the library's size, within 1.15. Both sizes are
// asked in one run, alternating, so the machine's load falls on both alike. The floor is the
// bare probe above at both sizes: what a table of 50,000 songs costs over one of 5,000 on this
// machine's caches alone. Argument 0: the same 5,000 preferences at both sizes; 1: preferences
// that grow with the library (500 and 5,000), as a real library's do.
void BM_QuestionCostAcrossLibrarySizes(benchmark::State& state) {
    const bool grown = state.range(0) == 1;
    const Fixture& small = grown ? grownFixtureFor(5'000) : fixtureFor(5'000);
    const Fixture& large = grown ? grownFixtureFor(50'000) : fixtureFor(50'000);
    state.SetLabel(grown ? "500 and 5,000 preferences" : "5,000 preferences at both sizes");
    const TrackPreferenceIndex smallIndex(small.snapshot->preferences.toVector());
    const TrackPreferenceIndex largeIndex(large.snapshot->preferences.toVector());
    RecordingLookup smallLookup;
    RecordingLookup largeLookup;
    smallLookup.preference(small.questions.front(), small.snapshot);
    largeLookup.preference(large.questions.front(), large.snapshot);
    const BareIDs smallIDs = bareIDs(small);
    const BareIDs largeIDs = bareIDs(large);
    std::size_t found = 0;
    double indexSmall = 1e9, indexLarge = 1e9, lookupSmall = 1e9, lookupLarge = 1e9, floorSmall = 1e9, floorLarge = 1e9;
    for (auto _ : state) {
        indexSmall = std::min(indexSmall, secondsPerRound(1, [&] {
            for (const Track& question : small.questions) found += smallIndex.find(question) != nullptr;
        }));
        indexLarge = std::min(indexLarge, secondsPerRound(1, [&] {
            for (const Track& question : large.questions) found += largeIndex.find(question) != nullptr;
        }));
        lookupSmall = std::min(lookupSmall, secondsPerRound(1, [&] {
            for (const Track& question : small.questions) found += smallLookup.preference(question, small.snapshot) != nullptr;
        }));
        lookupLarge = std::min(lookupLarge, secondsPerRound(1, [&] {
            for (const Track& question : large.questions) found += largeLookup.preference(question, large.snapshot) != nullptr;
        }));
        floorSmall = std::min(floorSmall, secondsPerRound(1, [&] {
            for (const std::string* id : smallIDs.asked) found += smallIDs.known.count(*id);
        }));
        floorLarge = std::min(floorLarge, secondsPerRound(1, [&] {
            for (const std::string* id : largeIDs.asked) found += largeIDs.known.count(*id);
        }));
    }
    benchmark::DoNotOptimize(found);
    state.counters["index_5k_ms"] = indexSmall * 1e3;
    state.counters["index_50k_ms"] = indexLarge * 1e3;
    state.counters["index_ratio"] = indexLarge / indexSmall;  // goal: at most 1.15
    state.counters["lookup_5k_ms"] = lookupSmall * 1e3;
    state.counters["lookup_50k_ms"] = lookupLarge * 1e3;
    state.counters["lookup_ratio"] = lookupLarge / lookupSmall;  // goal: at most 1.15
    state.counters["floor_5k_ms"] = floorSmall * 1e3;
    state.counters["floor_50k_ms"] = floorLarge * 1e3;
    state.counters["floor_ratio"] = floorLarge / floorSmall;
}
BENCHMARK(BM_QuestionCostAcrossLibrarySizes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace

namespace {

// The floor is what the derivation itself does at least: a std::sort of the same rows (the
// leading key bytes inline, then the whole key, then the position) over the same keys, built
// beforehand. Warm: the derivation's keys come from its memo as after the list was first shown,
// against that sort alone (goal: at most 1.2). Cold, the first display: a fresh memo asks the
// collator for every title, against the floor with its keys computed in the round too.
// "shifted" is the warm derivation when every song stands one place further than when its key
// was last looked up (a song added at the top). The ordering is the pure rule, which asks the
// collator for every key each time. All on processor time, in one round each.
void BM_TitleSortAgainstFloor(benchmark::State& state) {
    const auto& songs = fixtureFor(50'000).snapshot->library;
    const auto keysOf = [&songs] {
        std::vector<std::string> keys;
        keys.reserve(songs.size());
        for (const Track& song : songs) keys.push_back(text::collationKey(song.title));
        return keys;
    };
    const auto rowsOf = [](const std::vector<std::string>& keys, std::vector<std::string_view>& views) {
        std::vector<CollationSort::Row> rows(keys.size());
        views.assign(keys.begin(), keys.end());
        for (std::uint32_t i = 0; i < rows.size(); ++i) rows[i] = CollationSort::keyRow(views[i], i);
        return rows;
    };
    const auto sortRows = [](std::vector<CollationSort::Row>& rows, const std::vector<std::string_view>& views) {
        std::sort(rows.begin(), rows.end(), [&views](const CollationSort::Row& a, const CollationSort::Row& b) {
            if (a.first != b.first) return a.first < b.first;
            if (a.second != b.second) return a.second < b.second;
            if (a.keyLength == CollationSort::Row::longerKey || b.keyLength == CollationSort::Row::longerKey) {
                if (const int order = views[a.position].compare(views[b.position]); order != 0) return order < 0;
            } else if (a.keyLength != b.keyLength) {
                return a.keyLength < b.keyLength;
            }
            return a.position < b.position;
        });
    };
    const std::vector<std::string> keys = keysOf();
    std::vector<std::string_view> views;
    const std::vector<CollationSort::Row> unsorted = rowsOf(keys, views);
    std::vector<CollationSort::Row> rows;
    CollationKeyMemo memo;
    const auto derived = BrowseDerivation::songPositions(songs, "", BrowseSort::title, memo);
    std::vector<Track> shifted{songs.back()};
    shifted.insert(shifted.end(), songs.begin(), songs.end());
    CollationKeyMemo shiftedMemo;
    double floor = 1e9, coldFloor = 1e9, derivation = 1e9, coldDerivation = 1e9, shiftedDerivation = 1e9, ordering = 1e9;
    for (auto _ : state) {
        rows = unsorted;
        floor = std::min(floor, secondsPerRound(1, [&] { sortRows(rows, views); }));
        coldFloor = std::min(coldFloor, secondsPerRound(1, [&] {
            std::vector<std::string_view> coldViews;
            const std::vector<std::string> coldKeys = keysOf();
            std::vector<CollationSort::Row> coldRows = rowsOf(coldKeys, coldViews);
            sortRows(coldRows, coldViews);
            benchmark::DoNotOptimize(coldRows.data());
        }));
        derivation = std::min(derivation, secondsPerRound(1, [&] {
            benchmark::DoNotOptimize(BrowseDerivation::songPositions(songs, "", BrowseSort::title, memo).data());
        }));
        coldDerivation = std::min(coldDerivation, secondsPerRound(1, [&] {
            CollationKeyMemo fresh;
            benchmark::DoNotOptimize(BrowseDerivation::songPositions(songs, "", BrowseSort::title, fresh).data());
        }));
        BrowseDerivation::songPositions(songs, "", BrowseSort::title, shiftedMemo);
        shiftedDerivation = std::min(shiftedDerivation, secondsPerRound(1, [&] {
            benchmark::DoNotOptimize(BrowseDerivation::songPositions(shifted, "", BrowseSort::title, shiftedMemo).data());
        }));
        ordering = std::min(ordering, secondsPerRound(1, [&] {
            benchmark::DoNotOptimize(BrowseOrdering::sortedTracks(songs, BrowseSort::title).data());
        }));
    }
    std::vector<std::uint32_t> floorOrder(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) floorOrder[i] = rows[i].position;
    if (derived != floorOrder) state.SkipWithError("the derivation's order differs from the floor's");
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["derivation_ms"] = derivation * 1e3;
    state.counters["derivation_ratio"] = derivation / floor;  // goal: at most 1.2
    state.counters["cold_floor_ms"] = coldFloor * 1e3;
    state.counters["cold_derivation_ms"] = coldDerivation * 1e3;
    state.counters["cold_ratio"] = coldDerivation / coldFloor;
    state.counters["shifted_ratio"] = shiftedDerivation / floor;
    state.counters["ordering_ms"] = ordering * 1e3;
    state.counters["ordering_ratio"] = ordering / floor;
}
BENCHMARK(BM_TitleSortAgainstFloor)->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace
