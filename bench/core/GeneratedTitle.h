// Song titles the browse benchmarks sort: one to four words, mixed case, some accented or in
// another script, one in three numbered; drawn from the caller's seeded generator.
#pragma once

#include <array>
#include <random>
#include <string>

namespace lorvane::bench {

inline std::string generatedTitle(std::mt19937& random) {
    static constexpr std::array words = {
        "love", "Night", "road", "Track", "the",  "Blue",  "Dreams", "city", "Émile", "café",
        "Fire", "Ocean", "echo", "Björk", "Rain", "heart", "Señor",  "Gold", "river", "Москва",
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

}  // namespace lorvane::bench
