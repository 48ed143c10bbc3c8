// The longest run of a sequence that rises under an order, not necessarily contiguous: the items
// of a reordered list that kept their order among themselves, so that the others are the ones
// that moved.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace lorvane {

// True at the places of one longest subsequence of `sequence` that is strictly increasing under
// `less`; of several such runs, the one whose items come earliest. O(n log n).
template <class T, class Less>
std::vector<bool> longestIncreasing(const std::vector<T>& sequence, Less less) {
    // tails[k]: the place of the smallest last item of an increasing run of length k + 1 so far.
    std::vector<std::size_t> tails;
    std::vector<std::size_t> before(sequence.size());
    constexpr std::size_t none = static_cast<std::size_t>(-1);
    for (std::size_t index = 0; index < sequence.size(); ++index) {
        const auto at = std::lower_bound(tails.begin(), tails.end(), index, [&](std::size_t tail, std::size_t item) {
            return less(sequence[tail], sequence[item]);
        });
        before[index] = at == tails.begin() ? none : *(at - 1);
        if (at == tails.end()) {
            tails.push_back(index);
        } else {
            *at = index;
        }
    }
    std::vector<bool> kept(sequence.size(), false);
    for (std::size_t index = tails.empty() ? none : tails.back(); index != none; index = before[index]) kept[index] = true;
    return kept;
}

}  // namespace lorvane
