// Benchmarks of the fixed collation on a browse list of 50,000 song titles: sorting by direct
// comparison, sorting by precomputed sort keys, and filtering by containment.
#include "LorvaneCore/foundation/Text.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <numeric>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr std::size_t titleCount = 50'000;

// Titles like a real library's: mixed case, numbered tracks, about a quarter of them with
// accented letters or another script, generated from a fixed seed so every run sees one list.
std::vector<std::string> generatedTitles()
{
    static constexpr std::array plainWords = {
        "love",  "Night", "road",   "Track",  "the",     "Blue",    "Dreams", "city",  "light", "Fire",
        "Ocean", "echo",  "Garden", "song",   "Rain",    "heart",   "Wild",   "Gold",  "river", "Ghost",
        "morning", "Silence", "electric", "Beyonce", "(Live)", "Part", "of", "Me", "&", "You",
    };
    static constexpr std::array otherWords = {
        "Émile", "café",  "Beyoncé", "Señor", "straße", "Zoë",       "über",  "ÉTÉ",   "naïve", "Москва",
        "東京",  "Å",     "crème",   "Björk", "Mañana", "Sigur Rós", "Jalapeño", "Amélie", "Ελλάδα", "ça",
    };
    std::mt19937 random(20'240'521);
    std::uniform_int_distribution<std::size_t> plainWord(0, plainWords.size() - 1);
    std::uniform_int_distribution<std::size_t> otherWord(0, otherWords.size() - 1);
    std::uniform_int_distribution<int> length(1, 4);
    std::uniform_int_distribution<int> number(1, 120);
    std::vector<std::string> titles;
    titles.reserve(titleCount);
    for (std::size_t i = 0; i < titleCount; ++i) {
        std::string title;
        for (int w = length(random); w > 0; --w) {
            if (!title.empty())
                title += ' ';
            // About one word in eight is accented or in another script.
            title += number(random) % 8 == 0 ? otherWords[otherWord(random)] : plainWords[plainWord(random)];
        }
        if (number(random) % 3 == 0) {
            title += ' ';
            title += std::to_string(number(random));
        }
        titles.push_back(std::move(title));
    }
    return titles;
}

void sortWithCompareLocalized(benchmark::State& state)
{
    std::vector<std::string> const titles = generatedTitles();
    for (auto _ : state) {
        std::vector<std::string> sorted = titles;
        std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
            return lorvane::text::compareLocalized(a, b) < 0;
        });
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(sortWithCompareLocalized)->Unit(benchmark::kMillisecond);

void sortWithCollationKeys(benchmark::State& state)
{
    std::vector<std::string> const titles = generatedTitles();
    for (auto _ : state) {
        std::vector<std::string> keys;
        keys.reserve(titles.size());
        for (const std::string& title : titles)
            keys.push_back(lorvane::text::collationKey(title));
        std::vector<std::size_t> order(titles.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&keys](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        benchmark::DoNotOptimize(order.data());
    }
}
BENCHMARK(sortWithCollationKeys)->Unit(benchmark::kMillisecond);

void computeCollationKeys(benchmark::State& state)
{
    std::vector<std::string> const titles = generatedTitles();
    for (auto _ : state) {
        for (const std::string& title : titles)
            benchmark::DoNotOptimize(lorvane::text::collationKey(title));
    }
}
BENCHMARK(computeCollationKeys)->Unit(benchmark::kMillisecond);

// A plain needle takes the quick path on plain titles; an accented one searches every title by
// collation elements.
void filterWithLocalizedStandardContains(benchmark::State& state, const char* needle)
{
    std::vector<std::string> const titles = generatedTitles();
    std::size_t matches = 0;
    for (auto _ : state) {
        matches = 0;
        for (const std::string& title : titles)
            matches += lorvane::text::localizedStandardContains(title, needle) ? 1 : 0;
        benchmark::DoNotOptimize(matches);
    }
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK_CAPTURE(filterWithLocalizedStandardContains, plainNeedle, "beyonce")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(filterWithLocalizedStandardContains, accentedNeedle, "Beyoncé")->Unit(benchmark::kMillisecond);

}  // namespace
