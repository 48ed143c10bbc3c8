// The discovery engine at the size of a heavy user: suggest over 200 roots with 40 candidates
// each, 5,000 preferences and 10,000 sessions (time and allocations), and the listening signals
// over 1,000 and 10,000 sessions.
#include <string>

#include <benchmark/benchmark.h>

#include "LorvaneCore/taste/DiscoveryEngine.h"
#include "LorvaneCore/taste/DiscoveryListeningSignals.h"
#include "../CountingNew.h"

namespace lorvane {
namespace {

// Ages are given in seconds, so this turns a count of days into an interval.
constexpr double day = 86'400;
// A fixed instant rather than the clock's, so the ages in the data are the same in each run.
const Date now(800'000'000);

MusicResource artist(int id) {
    return MusicResource{ResourceID{std::to_string(id), ResourceKind::artist, ResourceOrigin::catalog}, "Artist", "", {}, {}, {}, {}};
}

// Ids start at one million, clear of the artist and candidate numbers. Song 801 credits artists 1
// and 403; the first credit falls in 0 to 399, so half of those artists are also roots in
// heavyInput.
Track song(int id) {
    Track::Parts parts;
    parts.id = ResourceID{std::to_string(1'000'000 + id), ResourceKind::song, ResourceOrigin::catalog};
    parts.title = "Song";
    parts.duration = 240;
    parts.creditedArtists = std::vector<MusicResource>{artist(id % 400), artist(400 + id % 7)};
    return Track(std::move(parts));
}

UserSnapshot snapshot(int sessions, int preferences = 5000) {
    UserSnapshot result;
    for (int i = 0; i < preferences; ++i) {
        // Every fifth song is disliked, 1,000 of the default 5,000, and heavyInput blocks those
        // same songs.
        result.preferences.push_back(TrackPreference{song(i), i % 5 == 0 ? TrackAffinity::disliked : TrackAffinity::liked,
                                                     now.addingTimeInterval(-(i % 200) * day), std::nullopt,
                                                     std::nullopt});
    }
    for (int i = 0; i < sessions; ++i) {
        // Newest first, ten minutes apart, so 10,000 sessions reach back about 69 days. Songs wrap
        // at 8,000: the last 2,000 of those sessions repeat songs, and songs 5,000 to 7,999 have
        // no preference by default.
        result.history.push_back(ListeningSession{UUID::random(), song(i % 8000), now.addingTimeInterval(-i * 600.0),
                                                  std::nullopt, double(i % 300)});
    }
    return result;
}

DiscoveryInput heavyInput() {
    DiscoveryInput input;
    for (int r = 0; r < 200; ++r) {
        input.roots.push_back(DiscoveryRoot{DiscoveryArtist{std::to_string(r), "Artist " + std::to_string(r)},
                                            r % 3 == 0 ? DiscoveryRoot::Origin::pinned : DiscoveryRoot::Origin::importedFavorite,
                                            r % 17 != 0});
        for (int c = 0; c < 40; ++c) {
            DiscoveryCandidate candidate;
            const bool related = c >= 20;
            // Unique because a root has fewer than 100 candidates: root 3, candidate 25 gives 325.
            candidate.id = std::to_string(r * 100 + c);
            candidate.title = "Release";
            // The first 20 belong to the root itself, the rest to two related artists of its own.
            // Root 3 gets 1006 and 1007, outside the roots' ids and the songs' artists.
            candidate.artist = DiscoveryArtist{related ? std::to_string(1000 + r * 2 + c % 2) : std::to_string(r), "A"};
            candidate.rootID = std::to_string(r);
            // Copies rootID, so it has to come after that is set.
            if (related) candidate.relatedTo = candidate.rootID;
            candidate.kind = c % 10 == 9 ? DiscoveryCandidate::Kind::playlist : DiscoveryCandidate::Kind::album;
            candidate.contentDate = now.addingTimeInterval(-(c * 7) * day);
            // One song per candidate, 0 to 7,999 without overlap: exactly the songs the sessions
            // draw on.
            candidate.knownTrackIDs = {std::to_string(1'000'000 + r * 40 + c)};
            input.candidates.push_back(candidate);
        }
    }
    input.tasteSignals = DiscoveryListeningSignals::listeningSignals(snapshot(10'000));
    for (int r = 0; r < 200; r += 9) {
        // Names candidate 0 of every ninth root, which is an album, so these 23 keys match real
        // candidates.
        input.seen.push_back(DiscoveryExposure{"album:" + std::to_string(r * 100), now.addingTimeInterval(-day)});
    }
    // Hits candidates 0, 5, 10 and so on to 35 of the first 125 roots, 1,000 in all, through the
    // one song each of them knows.
    for (int i = 0; i < 5000; i += 5) input.blockedTracks.insert(std::to_string(1'000'000 + i));
    return input;
}

void DiscoveryEngineSuggest(benchmark::State& state) {
    const DiscoveryInput input = heavyInput();
    std::size_t allocated = 0;
    for (auto _ : state) {
        const std::size_t before = bench::allocationCount();
        auto suggestions = DiscoveryEngine::suggest(input, now, DiscoveryPolicy{});
        // Read before the result is handed on, so only the allocations of the call and its policy
        // are added.
        allocated += bench::allocationCount() - before;
        benchmark::DoNotOptimize(suggestions);
    }
    state.counters["signals"] = double(input.tasteSignals.size());
    state.counters["allocations"] = benchmark::Counter(double(allocated), benchmark::Counter::kAvgIterations);
}
BENCHMARK(DiscoveryEngineSuggest)->Unit(benchmark::kMillisecond);

void DiscoveryListeningSignalsOverSessions(benchmark::State& state) {
    const UserSnapshot user = snapshot(int(state.range(0)));
    for (auto _ : state) {
        auto listening = DiscoveryListeningSignals::listeningSignals(user);
        benchmark::DoNotOptimize(listening);
    }
    state.SetComplexityN(state.range(0));
}
// The linear fit has no constant term, so the fixed work on the preferences shows up as fit error;
// the benchmark below leaves that work out.
BENCHMARK(DiscoveryListeningSignalsOverSessions)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The sessions alone, without the fixed cost of indexing 5,000 preferences.
void DiscoveryListeningSignalsSessionsOnly(benchmark::State& state) {
    const UserSnapshot user = snapshot(int(state.range(0)), 0);
    for (auto _ : state) {
        auto listening = DiscoveryListeningSignals::listeningSignals(user);
        benchmark::DoNotOptimize(listening);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(DiscoveryListeningSignalsSessionsOnly)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
}  // namespace lorvane
