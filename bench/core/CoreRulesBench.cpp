// Benchmarks of the core rules on a large user snapshot: building the preference index,
// answering preference questions through the index and the recording lookup, and sorting a
// browse list by title. The library size is a parameter, so a flat per-question time shows a
// question does not scan the library.
#include <benchmark/benchmark.h>

#include <array>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "LorvaneCore/model/RecordingLookup.h"
#include "LorvaneCore/model/TrackPreferenceIndex.h"
#include "LorvaneCore/navigation/BrowseOrdering.h"

namespace {

using namespace lorvane;

constexpr std::size_t preferenceCount = 5'000;
constexpr std::size_t questionCount = 50'000;

std::string digits(std::size_t value, std::size_t width) {
    std::string text = std::to_string(value);
    return std::string(width > text.size() ? width - text.size() : 0, '0') + text;
}

std::string generatedTitle(std::mt19937& random) {
    static constexpr std::array words = {
        "love", "Night", "road", "Track", "the",  "Blue",   "Dreams",  "city",  "Émile", "café",
        "Fire", "Ocean", "echo", "Björk", "Rain", "heart",  "Señor",   "Gold",  "river", "Москва",
    };
    std::uniform_int_distribution<std::size_t> word(0, words.size() - 1);
    std::uniform_int_distribution<int> length(1, 4);
    std::uniform_int_distribution<int> number(1, 120);
    std::string title;
    for (int w = length(random); w > 0; --w) {
        if (!title.empty()) title += ' ';
        title += words[word(random)];
    }
    if (number(random) % 3 == 0) title += " " + std::to_string(number(random));
    return title;
}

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

Fixture makeFixture(std::size_t librarySize) {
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

const Fixture& fixtureFor(std::size_t librarySize) {
    static std::map<std::size_t, Fixture> fixtures;
    auto [slot, added] = fixtures.try_emplace(librarySize);
    if (added) slot->second = makeFixture(librarySize);
    return slot->second;
}

void BM_PreferenceIndexBuild(benchmark::State& state) {
    const Fixture& fixture = fixtureFor(std::size_t(state.range(0)));
    for (auto _ : state) {
        TrackPreferenceIndex index(fixture.snapshot->preferences);
        benchmark::DoNotOptimize(index);
    }
    state.SetLabel("5,000 preferences");
}
BENCHMARK(BM_PreferenceIndexBuild)->Arg(50'000)->Unit(benchmark::kMillisecond);

void BM_PreferenceIndexQuestions(benchmark::State& state) {
    const Fixture& fixture = fixtureFor(std::size_t(state.range(0)));
    const TrackPreferenceIndex index(fixture.snapshot->preferences);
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
        for (const Track& question : fixture.questions) found += lookup.preference(question, fixture.snapshot).has_value();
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
