// The seeds a seeded test runs, chosen from the environment so that a failing seed replays.
#pragma once

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace lorvane::test {

// LORVANE_TEST_SEED replays one seed, or with LORVANE_TEST_SEEDS is the first of that many;
// LORVANE_TEST_SEEDS alone runs that many from `first`; else `count` from `first`. Without a
// `first`, a fresh one is drawn.
inline std::vector<unsigned> seedsToRun(unsigned count, std::optional<unsigned> first = std::nullopt) {
    const char* one = std::getenv("LORVANE_TEST_SEED");
    const char* many = std::getenv("LORVANE_TEST_SEEDS");
    const unsigned from = one ? static_cast<unsigned>(std::stoul(one)) : first ? *first : std::random_device()();
    const unsigned runs = many ? static_cast<unsigned>(std::stoul(many)) : one ? 1 : count;
    std::vector<unsigned> seeds;
    for (unsigned seed = from; seed != from + runs; ++seed) seeds.push_back(seed);
    return seeds;
}

}  // namespace lorvane::test
