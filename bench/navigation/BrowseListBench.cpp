// Browse list derivation on a 50,000-song library with 2,000 resources: the first derivation
// of the songs by title against a bare sort of precomputed collation keys, a redraw's repeated
// ask, what one like rebuilds, typed filters against a bare containment scan, and resource lists
// from 5,000 against 50,000 songs.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "../core/GeneratedTitle.h"
#include "Lorvane/navigation/Navigation.h"
#include "LorvaneAsync/ManualClock.h"
#include "LorvaneAsync/ManualExecutor.h"
#include "LorvaneCore/library/LibraryArtistIndex.h"
#include "LorvaneCore/foundation/Text.h"

namespace lorvane {
namespace {

// Also sets the other counts: librarySnapshot turns 50,000 songs into 2,000 resources and 5,000
// liked songs.
constexpr std::size_t librarySize = 50'000;

using bench::generatedTitle;

// Half the cards are albums and a quarter each artists and playlists: card 6 gives 6 % 4 = 2, an
// artist.
MusicResource card(std::size_t n) {
    static constexpr std::array kinds = {ResourceKind::album, ResourceKind::album, ResourceKind::artist,
                                         ResourceKind::playlist};
    MusicResource resource{};
    resource.id = ResourceID{"r." + std::to_string(n), kinds[n % kinds.size()], ResourceOrigin::library};
    resource.title = "Resource " + std::to_string(n);
    resource.subtitle = "Artist " + std::to_string(n % 700);
    return resource;
}

// Songs credited to one of 700 artists, with one resource per 25 songs.
UserSnapshot librarySnapshot(std::size_t songs) {
    // A fixed seed restarts the same random sequence for every snapshot, so two runs sort
    // comparable titles.
    std::mt19937 random(7);
    UserSnapshot snapshot;
    snapshot.library.reserve(songs);
    for (std::size_t n = 0; n < songs; ++n) {
        Track::Parts parts{};
        parts.id = ResourceID{"i." + std::to_string(n), ResourceKind::song, ResourceOrigin::library};
        parts.title = generatedTitle(random);
        parts.artist = "Artist " + std::to_string(n % 700);
        parts.album = "Album " + std::to_string(n % 4000);
        parts.duration = 180.0 + double(n % 200);
        // Id and name both come from n % 700, so songs 3, 703 and 1403 credit the same artist.
        MusicResource artist{};
        artist.id = ResourceID{"art" + std::to_string(n % 700), ResourceKind::artist, ResourceOrigin::catalog};
        artist.title = parts.artist;
        parts.creditedArtists = std::vector<MusicResource>{artist};
        snapshot.library.push_back(Track(std::move(parts)));
    }
    for (std::size_t n = 0; n < songs / 25; ++n) snapshot.libraryResources.push_back(card(n));
    // Every tenth song is liked: n = 3 likes song 30, dated 690,000,003. likeAndAsk changes the
    // front preference, so it needs a library of at least ten songs.
    for (std::size_t n = 0; n < songs / 10; ++n) {
        snapshot.preferences.push_back(TrackPreference{snapshot.library[n * 10], TrackAffinity::liked,
                                                       Date(690'000'000.0 + double(n)), std::nullopt, std::nullopt});
    }
    return snapshot;
}

// The benchmarks change value directly and nothing here reports it, so an edit must be followed by
// moving the cache's revisions, through touchLibrary() or advanceRevisions(), before a list is
// asked for again.
class BenchUserData final : public NavigationUserData {
public:
    const UserSnapshot& snapshot() const override { return value; }
    bool importLibrary() const override { return true; }
    bool settingsLoaded() const override { return true; }
    bool importWelcomeDismissed() const override { return false; }
    bool listeningHistoryNoticeDismissed() const override { return false; }
    UserSnapshot value;
};

// The refresh tasks finish without doing anything and artwork comes back as given, so neither adds
// to the measured times.
class BenchLibrary final : public NavigationLibrary {
public:
    LibraryImportStatus importStatus() const override { return {}; }
    bool isSyncing() const override { return false; }
    const LibraryArtistCredits& artistCredits() const override { return credits; }
    bool hasImportedLibrary() const override { return true; }
    async::Task<void> refreshAccountPlaylists() override { co_return; }
    async::Task<void> refreshArtistRelationships() override { co_return; }
    void learnPlaylistArtwork(const std::vector<MusicResource>&) override {}
    MusicResource withStoredArtwork(const MusicResource& resource) const override { return resource; }
    LibraryArtistCredits credits;
};

// Reads never happen in these benchmarks; the catalog answers nothing.
class BenchCatalog final : public NavigationCatalog {
public:
    std::optional<SavedAnswer<CatalogDetail>> savedDetail(const MusicResource&) override { return std::nullopt; }
    async::Task<CatalogDetail> detail(MusicResource) override { co_return CatalogDetail{}; }
    std::optional<SavedAnswer<CatalogResults>> savedAnswer(const std::string&, Date) override { return std::nullopt; }
    async::Task<CatalogResults> home() override { co_return CatalogResults{}; }
    async::Task<CatalogResults> artistSection(MusicResource, ArtistCatalogSectionKind, std::int64_t) override {
        co_return CatalogResults{};
    }
    async::Task<void> warmSong(Track) override { co_return; }
    async::Task<CatalogResults> search(std::string, std::int64_t) override { co_return CatalogResults{}; }
    std::optional<SavedAnswer<CatalogResults>> savedSearch(const std::string&) override { return std::nullopt; }
    async::Task<std::vector<CatalogSearchSuggestion>> suggestions(std::string) override { co_return {}; }
    void cancelSuggestionReads() override {}
};

class BenchPlayback final : public NavigationPlayback {
public:
    bool canPlay() override { return true; }
    void explainAccess() override {}
    bool allowsAutomaticPlayback(const Track&) const override { return true; }
    async::Task<void> playQueue(QueueState) override { co_return; }
    async::Task<void> playShuffled(QueueState) override { co_return; }
    async::Task<void> playStation(MusicResource) override { co_return; }
};

// One navigation model over a library of the given size.
struct Browse {
    // Navigation is already built, over an empty snapshot, when this body runs, so the data goes
    // into the same objects it was given. The snapshot comes first because the credits are
    // computed from its songs.
    explicit Browse(std::size_t songs) {
        userData.value = librarySnapshot(songs);
        library.credits = LibraryArtistCredits(userData.value.library);
    }
    // Members are built in this order and destroyed in reverse: the clock needs the executor, and
    // navigation needs the objects above it, so it stays last.
    async::ManualExecutor executor;
    async::ManualClock clock{executor};
    ManualWallClock wallClock{Date(700'000'000)};
    BenchCatalog catalog;
    BenchUserData userData;
    BenchLibrary library;
    BenchPlayback playback;
    AccessState access{true};
    Navigation navigation{catalog, userData, library, playback, access, executor, clock, wallClock};

    // A new key for the library lists, as a changed library would give.
    void touchLibrary() { ++navigation.browseCache().revisions.library; }
};

// Builds the model for a size on first use and keeps it for the rest of the process. Benchmarks of
// one size share its page, sort, filter and cache, so they set what they depend on. The first call
// is slow and belongs before the timed loop.
Browse& browse(std::size_t songs = librarySize) {
    static std::map<std::size_t, std::unique_ptr<Browse>> models;
    auto& model = models[songs];
    if (!model) model = std::make_unique<Browse>(songs);
    return *model;
}

// Pairs compare by key and then by song index, so equal titles keep their library order. Building
// the keys is left out of the time.
void BM_SortPrecomputedTitleKeysFloor(benchmark::State& state) {
    const auto& songs = browse().userData.value.library;
    std::vector<std::pair<std::string, std::size_t>> keys;
    for (std::size_t i = 0; i < songs.size(); ++i) keys.emplace_back(text::collationKey(songs[i].title), i);
    for (auto _ : state) {
        // Sorting works in place, so each round gets a fresh copy, made with the timer stopped;
        // otherwise the second round would sort sorted data.
        state.PauseTiming();
        auto copy = keys;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end());
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_SortPrecomputedTitleKeysFloor)->Unit(benchmark::kMillisecond);

// The parts of a first derivation: copying the songs, and their collation keys.
void BM_PartCopySongs(benchmark::State& state) {
    const auto& songs = browse().userData.value.library;
    for (auto _ : state) {
        // The copy is also destroyed inside the timed loop, so releasing the songs counts too.
        std::vector<Track> copy = songs;
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_PartCopySongs)->Unit(benchmark::kMillisecond);

void BM_PartTitleCollationKeys(benchmark::State& state) {
    const auto& songs = browse().userData.value.library;
    for (auto _ : state) {
        std::vector<std::string> keys;
        keys.reserve(songs.size());
        for (const Track& song : songs) keys.push_back(text::collationKey(song.title));
        benchmark::DoNotOptimize(keys.data());
    }
}
BENCHMARK(BM_PartTitleCollationKeys)->Unit(benchmark::kMillisecond);

void BM_FirstDerivationSongsByTitle(benchmark::State& state) {
    Browse& model = browse();
    model.navigation.showBrowse(BrowseCollection::library, BrowseCategory::songs);
    model.navigation.list().setCollectionSort(BrowseSort::title);
    for (auto _ : state) {
        // Without a new revision the second ask would come from the cache, and the loop would time
        // a lookup instead of a derivation.
        model.touchLibrary();
        benchmark::DoNotOptimize(model.navigation.list().tracks().size());
    }
}
BENCHMARK(BM_FirstDerivationSongsByTitle)->Unit(benchmark::kMillisecond);

// Processor time of the calling thread: 2 s and 500,000,000 ns give 2.5. Waiting does not count,
// nor does work done on another thread.
double threadSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The songs list the library page shows, sorted by title, against its floor: std::sort of 32-bit
// indices over collation keys computed beforehand, ties by index. Alternating in one run, best
// processor time of each, so the machine's load falls on both alike. Goal: at most 1.2.
void BM_FirstDerivationAgainstFloor(benchmark::State& state) {
    Browse& model = browse();
    model.navigation.showBrowse(BrowseCollection::library, BrowseCategory::songs);
    BrowseList& list = model.navigation.list();
    list.setCollectionSort(BrowseSort::title);
    list.tracks();
    const auto& songs = model.userData.value.library;
    std::vector<std::string> keys;
    keys.reserve(songs.size());
    for (const Track& song : songs) keys.push_back(text::collationKey(song.title));
    std::vector<std::uint32_t> indices(songs.size());
    double floor = 1e9, derivation = 1e9;
    for (auto _ : state) {
        // Put back to 0, 1, 2 and so on before the clock starts, because the previous round left
        // the indices sorted.
        for (std::uint32_t i = 0; i < indices.size(); ++i) indices[i] = i;
        double start = threadSeconds();
        std::sort(indices.begin(), indices.end(), [&keys](std::uint32_t a, std::uint32_t b) {
            // Equal keys fall back to the index: if songs 4 and 9 share a title, 4 comes first.
            // std::sort does not keep equal elements in order, so without this the check after the
            // loop could fail by chance.
            if (const int order = keys[a].compare(keys[b]); order != 0) return order < 0;
            return a < b;
        });
        floor = std::min(floor, threadSeconds() - start);
        model.touchLibrary();
        start = threadSeconds();
        benchmark::DoNotOptimize(list.tracks().size());
        derivation = std::min(derivation, threadSeconds() - start);
    }
    // Checks the list against the indices of the last round. Addresses are compared, not titles: a
    // row passes only if it is the very Track held in the library, so a copy would fail too.
    const BrowseTrackList shown = list.tracks();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (&shown[i] != &songs[indices[i]]) {
            state.SkipWithError("the list's order differs from the floor's");
            break;
        }
    }
    // A floor of 0.020 s and a derivation of 0.023 s show as 20, 23 and 1.15.
    state.counters["floor_ms"] = floor * 1e3;
    state.counters["derivation_ms"] = derivation * 1e3;
    state.counters["ratio"] = derivation / floor;
}
BENCHMARK(BM_FirstDerivationAgainstFloor)->Unit(benchmark::kMillisecond)->Iterations(11);

// What a redraw asks: the rows, their count and the shown window, with nothing changed.
void BM_RedrawAskNothingChanged(benchmark::State& state) {
    Browse& model = browse();
    model.navigation.showBrowse(BrowseCollection::library, BrowseCategory::songs);
    model.navigation.list().setCollectionSort(BrowseSort::title);
    BrowseList& list = model.navigation.list();
    list.tracks();
    for (auto _ : state) {
        benchmark::DoNotOptimize(list.tracks().size());
        benchmark::DoNotOptimize(list.visibleCount());
        benchmark::DoNotOptimize(model.navigation.browseCache().tracks.limitedWindow(list.browseLimit()).data());
    }
    // The cache's count as it stands, with no starting value subtracted as likeAndAsk does, so
    // derivations made before this loop are part of it.
    state.counters["rebuilds"] = double(model.navigation.browseCache().tracks.buildCount());
}
BENCHMARK(BM_RedrawAskNothingChanged)->Unit(benchmark::kNanosecond);

// One like changes one preference; each list is then asked again. The counter says whether the
// ask rebuilt the list (1) or was served from the cache (0).
void likeAndAsk(benchmark::State& state, std::optional<BrowseCollection> collection, BrowseCategory category,
                bool home) {
    Browse& model = browse();
    BrowseList& list = model.navigation.list();
    model.navigation.showBrowse(collection, category);
    list.setCollectionSort(BrowseSort::title);
    auto ask = [&] {
        if (home) return list.home().tracks.size();
        return list.tracks().size() + list.resources().size();
    };
    // Fills the cache for the chosen page first; otherwise the first like would be charged with
    // the initial build.
    ask();
    std::int64_t rebuilds = 0;
    std::int64_t likes = 0;
    UserSnapshot before;
    for (auto _ : state) {
        state.PauseTiming();
        // advanceRevisions() needs the snapshot from before the like beside the changed one.
        // Copying and editing happen with the timer stopped, leaving the ask as the timed part.
        before = model.userData.value;
        TrackPreference first = model.userData.value.preferences.front();
        // One second more makes the preference differ from its former state in every round. The
        // arrow requires the first preference to have a date.
        first.affinityUpdatedAt = first.affinityUpdatedAt->addingTimeInterval(1);
        model.userData.value.preferences.set(0, std::move(first));
        model.navigation.browseCache().advanceRevisions(before, model.userData.value);
        // Added up because the ask may reach tracks, resources or home, depending on the caller;
        // the difference after the ask gives the builds it caused.
        const auto builds = model.navigation.browseCache().tracks.buildCount() +
                            model.navigation.browseCache().resources.buildCount() +
                            model.navigation.browseCache().homeBuildCount();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ask());
        state.PauseTiming();
        rebuilds += model.navigation.browseCache().tracks.buildCount() +
                    model.navigation.browseCache().resources.buildCount() +
                    model.navigation.browseCache().homeBuildCount() - builds;
        ++likes;
        state.ResumeTiming();
    }
    state.counters["rebuiltPerLike"] = double(rebuilds) / double(likes);
}

void BM_AfterLikeLibrarySongs(benchmark::State& state) {
    likeAndAsk(state, BrowseCollection::library, BrowseCategory::songs, false);
}
void BM_AfterLikeLibraryAlbums(benchmark::State& state) {
    likeAndAsk(state, BrowseCollection::library, BrowseCategory::albums, false);
}
void BM_AfterLikeFavorites(benchmark::State& state) {
    likeAndAsk(state, BrowseCollection::favorites, BrowseCategory::all, false);
}
void BM_AfterLikeHome(benchmark::State& state) { likeAndAsk(state, std::nullopt, BrowseCategory::all, true); }
// The round count is fixed because the library otherwise chooses it from the timed part, and here
// the untimed copying of a snapshot can far outweigh one ask.
BENCHMARK(BM_AfterLikeLibrarySongs)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_AfterLikeLibraryAlbums)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_AfterLikeFavorites)->Unit(benchmark::kMicrosecond)->Iterations(20);
BENCHMARK(BM_AfterLikeHome)->Unit(benchmark::kMicrosecond)->Iterations(20);

// The text after one, two and three keystrokes; the benchmark argument counts the letters, so
// argument 3 picks index 2.
const std::array<const char*, 3> typed = {"r", "ri", "riv"};

void BM_FilterContainsScanFloor(benchmark::State& state) {
    const auto& songs = browse().userData.value.library;
    const std::string needle = typed[std::size_t(state.range(0)) - 1];
    for (auto _ : state) {
        std::size_t hits = 0;
        for (const Track& song : songs) {
            // A song counts once even if both fields match, since the or yields a single true; the
            // artist is searched only when the title has no match.
            hits += text::localizedStandardContains(song.title, needle) ||
                    text::localizedStandardContains(song.artist, needle);
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_FilterContainsScanFloor)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

// The filter is applied once, before the loop, and the revision bump makes each round derive the
// list again under it. The last round's size becomes the matches counter.
void BM_FilterLibrarySongs(benchmark::State& state) {
    Browse& model = browse();
    model.navigation.showBrowse(BrowseCollection::library, BrowseCategory::songs);
    BrowseList& list = model.navigation.list();
    list.applyBrowseFilter(typed[std::size_t(state.range(0)) - 1]);
    std::size_t shown = 0;
    for (auto _ : state) {
        model.touchLibrary();
        shown = list.tracks().size();
        benchmark::DoNotOptimize(shown);
    }
    state.counters["matches"] = double(shown);
    // The model is shared through browse(), so the typed filter must not stay behind for the next
    // benchmark.
    list.applyBrowseFilter("");
}
BENCHMARK(BM_FilterLibrarySongs)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

// Albums and artists of the library, and the artists derived from the songs' credits.
void BM_AlbumsAndArtistsFromSongs(benchmark::State& state) {
    Browse& model = browse(std::size_t(state.range(0)));
    BrowseList& list = model.navigation.list();
    for (auto _ : state) {
        model.navigation.showBrowse(BrowseCollection::library, BrowseCategory::albums);
        ++model.navigation.browseCache().revisions.libraryResources;
        benchmark::DoNotOptimize(list.resources().size());
        model.navigation.page().setSelectedCategory(BrowseCategory::artists);
        benchmark::DoNotOptimize(list.resources().size());
        // Called directly on the songs, past the navigation cache, so its full cost counts in
        // every round.
        benchmark::DoNotOptimize(LibraryArtistIndex::artists(model.userData.value.library).size());
    }
    // Gives Complexity() the size belonging to this time, from which it fits how the cost grows
    // between the two arguments.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_AlbumsAndArtistsFromSongs)->Arg(5'000)->Arg(50'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
}  // namespace lorvane
