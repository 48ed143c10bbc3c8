// Cleaning of raw suggestions, hashing and the JSON form of a suggestion.
#include "LorvaneCore/catalog/CatalogSearchSuggestion.h"

#include <unordered_set>

#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

namespace {

// Cleans raw search suggestions and gives them a hash and a JSON form. Only sanitized applies the
// length, control character and duplicate rules; decoding does not, so decoded suggestions still
// have to go through it.
constexpr std::size_t searchTermMaximumLength = 200;
constexpr std::size_t displayTermMaximumLength = 512;

// Counts graphemes, not bytes, so an accented letter counts once however many bytes it takes.
bool hasLengthWithin(const std::string& term, std::size_t maximum) {
    return !term.empty() && text::graphemeCount(term) <= maximum;
}

}  // namespace

std::vector<CatalogSearchSuggestion> CatalogSearchSuggestion::sanitized(
    const std::vector<CatalogSearchSuggestion>& suggestions) {
    std::vector<CatalogSearchSuggestion> kept;
    std::unordered_set<std::string> seenKeys;
    for (const auto& suggestion : suggestions) {
        // The limit counts kept suggestions, so rejected ones use up no room.
        if (kept.size() >= limit) break;
        // Trimming comes first, so a text of spaces only is then refused as empty.
        CatalogSearchSuggestion trimmed{text::trimmingWhitespaceAndNewlines(suggestion.displayTerm),
                                        text::trimmingWhitespaceAndNewlines(suggestion.searchTerm)};
        if (!hasLengthWithin(trimmed.searchTerm, searchTermMaximumLength)) continue;
        if (!hasLengthWithin(trimmed.displayTerm, displayTermMaximumLength)) continue;
        if (text::containsControlCharacters(trimmed.searchTerm)) continue;
        if (text::containsControlCharacters(trimmed.displayTerm)) continue;
        // Comes after the other checks so that a rejected suggestion cannot block a later good
        // one. "Jazz" and "jazz" share a key, and the first keeps its own spelling.
        if (!seenKeys.insert(text::lowercased(trimmed.searchTerm)).second) continue;
        kept.push_back(std::move(trimmed));
    }
    return kept;
}

}  // namespace lorvane

std::size_t std::hash<lorvane::CatalogSearchSuggestion>::operator()(
    const lorvane::CatalogSearchSuggestion& suggestion) const noexcept {
    // Both texts count here with their case, unlike the duplicate key in sanitized.
    return lorvane::Hasher().combine(suggestion.displayTerm).combine(suggestion.searchTerm).finalize();
}

namespace lorvane::json {

CatalogSearchSuggestion Coding<CatalogSearchSuggestion>::decode(const Json& value) {
    return {required<std::string>(value, "displayTerm"), required<std::string>(value, "searchTerm")};
}

void Coding<CatalogSearchSuggestion>::encode(Json& out, const CatalogSearchSuggestion& value) {
    out = Json::object();
    put(out, "displayTerm", value.displayTerm);
    put(out, "searchTerm", value.searchTerm);
}

}  // namespace lorvane::json
