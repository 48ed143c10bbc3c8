// One autocomplete suggestion of the catalog search, and the cleaning of raw suggestions
// before they are shown.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "LorvaneCore/foundation/Json.h"

namespace lorvane {

struct CatalogSearchSuggestion {
    std::string displayTerm;
    std::string searchTerm;

    // The most suggestions a search shows.
    static constexpr std::size_t limit = 6;

    const std::string& id() const { return searchTerm; }

    // Trimmed, bounded, free of control characters, one per search term (ignoring case), at
    // most six; the input is read only until six are kept.
    static std::vector<CatalogSearchSuggestion> sanitized(const std::vector<CatalogSearchSuggestion>& suggestions);

    bool operator==(const CatalogSearchSuggestion&) const = default;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::CatalogSearchSuggestion> {
    std::size_t operator()(const lorvane::CatalogSearchSuggestion& suggestion) const noexcept;
};

template <>
struct lorvane::json::Coding<lorvane::CatalogSearchSuggestion> {
    static CatalogSearchSuggestion decode(const Json& value);
    static void encode(Json& out, const CatalogSearchSuggestion& value);
};
