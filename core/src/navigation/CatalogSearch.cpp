// Catalog search terms, paging and the joining of result sections.
#include "LorvaneCore/navigation/CatalogSearch.h"

#include <limits>

#include "LorvaneCore/foundation/Text.h"

namespace lorvane::CatalogSearch {

// Prepares catalog search input and results: trims text into terms, decides when a term needs a
// new search, steps the page offset and joins result sections. Nothing is stored here, so the
// caller keeps the current term and offset.
std::optional<std::string> trimmedTerm(std::string_view text) {
    std::string term = text::trimmingWhitespaceAndNewlines(text);
    if (term.empty()) return std::nullopt;
    return term;
}

std::optional<std::string> suggestionTerm(std::string_view text) {
    std::string term = text::trimmingWhitespaceAndNewlines(text);
    // Counted in graphemes after trimming, so a letter with a combining accent is one; both limits
    // are inclusive.
    const std::size_t length = text::graphemeCount(term);
    if (length < suggestionTermMinimumLength || length > suggestionTermMaximumLength) return std::nullopt;
    return term;
}

bool startsNewSearch(std::string_view term, const std::optional<std::string>& currentTerm, bool isCurrent) {
    // A repeated term still starts a new search once isCurrent is false.
    return !(currentTerm && *currentTerm == term && isCurrent);
}

std::int64_t nextOffset(std::int64_t offset) {
    // Compared before adding, since signed overflow is undefined; the offset stops at the maximum.
    if (offset > std::numeric_limits<std::int64_t>::max() - pageSize) return std::numeric_limits<std::int64_t>::max();
    return offset + pageSize;
}

std::vector<MusicResource> combinedResources(const std::vector<MusicResource>& first,
                                             const std::vector<MusicResource>& second,
                                             const std::vector<MusicResource>& third,
                                             const std::vector<MusicResource>& fourth) {
    std::vector<MusicResource> result;
    result.reserve(first.size() + second.size() + third.size() + fourth.size());
    for (const auto* section : {&first, &second, &third, &fourth}) {
        result.insert(result.end(), section->begin(), section->end());
    }
    return result;
}

}  // namespace lorvane::CatalogSearch
