// The rules of the catalog search: the field's text as a term, which texts may ask for
// suggestions, when a submission starts a new search, paging and joining result sections.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "LorvaneCore/catalog/CatalogSearchSuggestion.h"
#include "LorvaneCore/model/MusicResource.h"

namespace lorvane::CatalogSearch {

inline constexpr std::size_t suggestionLimit = CatalogSearchSuggestion::limit;
inline constexpr std::size_t suggestionTermMinimumLength = 2;
inline constexpr std::size_t suggestionTermMaximumLength = 200;
inline constexpr std::int64_t pageSize = 25;

// The trimmed text; none when nothing is left, which ends the search instead of starting one.
std::optional<std::string> trimmedTerm(std::string_view text);

// The trimmed text when it has 2 to 200 user-perceived characters.
std::optional<std::string> suggestionTerm(std::string_view text);

// False only when `currentTerm` is exactly `term` (case and all) and is the current search.
bool startsNewSearch(std::string_view term, const std::optional<std::string>& currentTerm, bool isCurrent);

// One page further; saturates instead of overflowing.
std::int64_t nextOffset(std::int64_t offset);

// The four sections in argument order, each keeping its order and any duplicates.
std::vector<MusicResource> combinedResources(const std::vector<MusicResource>& first,
                                             const std::vector<MusicResource>& second,
                                             const std::vector<MusicResource>& third,
                                             const std::vector<MusicResource>& fourth);

}  // namespace lorvane::CatalogSearch
