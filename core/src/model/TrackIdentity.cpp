// Catalog song identifiers, ISRC normalisation, the same-recording test and enrichment.
#include "LorvaneCore/model/TrackIdentity.h"
#include "LorvaneCore/model/TrackEnrichment.h"

#include <algorithm>

#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

namespace {

// Settles when two tracks are the same recording, and derives the catalog song id and normalised
// ISRC that the decision rests on. Text that fails its form check counts as absent, so two
// malformed ISRCs never match. keys gathers a track's identifiers once, and isSameRecording
// compares two such sets. The catalog text is a view into the track, so a track must outlive its
// keys. enriched leaves the filling of missing identifiers to TrackEnrichment.
bool isASCIILetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isASCIIDigit(char c) { return c >= '0' && c <= '9'; }
bool isUppercaseASCIILetter(char c) { return c >= 'A' && c <= 'Z'; }

bool isCatalogIdentifierCharacter(char c) { return isASCIILetter(c) || isASCIIDigit(c) || c == '.' || c == '-'; }

// Every character a single ASCII letter, digit, "." or "-": then bytes, code points and grapheme
// clusters coincide, so the byte count is the character count.
bool isAcceptableCatalogSongText(std::string_view text) {
    return !text.empty() && text.size() <= TrackIdentity::catalogSongIDMaximumLength &&
           std::all_of(text.begin(), text.end(), isCatalogIdentifierCharacter);
}

// "USRC17607839" fits: letters at 0-1, "RC1" from letters or digits at 2-4, digits at 5-11. Lower
// case fails, so callers must upper-case first.
bool hasISRCForm(std::string_view code) {
    if (code.size() != 12) return false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char c = code[i];
        const bool fits = i < 2   ? isUppercaseASCIILetter(c)
                          : i < 5 ? isUppercaseASCIILetter(c) || isASCIIDigit(c)
                                  : isASCIIDigit(c);
        if (!fits) return false;
    }
    return true;
}

}  // namespace

// An id of catalog origin decides alone: if its text is unacceptable the result is empty, with no
// fallback to catalogID. The returned view points into the track's own strings.
std::optional<std::string_view> TrackIdentity::catalogSongText(const Track& track) {
    if (track.id.kind != ResourceKind::song) return std::nullopt;
    const std::string* candidate = nullptr;
    if (track.id.origin == ResourceOrigin::catalog) {
        candidate = &track.id.rawValue;
    } else if (track.catalogID && track.catalogID->kind == ResourceKind::song &&
               track.catalogID->origin == ResourceOrigin::catalog) {
        candidate = &track.catalogID->rawValue;
    }
    if (candidate == nullptr || !isAcceptableCatalogSongText(*candidate)) return std::nullopt;
    return std::string_view(*candidate);
}

std::optional<ResourceID> TrackIdentity::catalogSongID(const Track& track) {
    const auto text = catalogSongText(track);
    if (!text) return std::nullopt;
    return ResourceID{std::string(*text), ResourceKind::song, ResourceOrigin::catalog};
}

std::optional<TrackIdentity::ISRCCode> TrackIdentity::normalizedISRCCode(const std::optional<std::string>& isrc) {
    if (!isrc) return std::nullopt;
    ISRCCode code{};
    // Twelve ASCII letters and digits, the usual stored form, need no trimming, and their upper
    // case is the ASCII one: no trip through the Unicode case mapping.
    if (isrc->size() == code.size() && std::all_of(isrc->begin(), isrc->end(), [](char c) { return isASCIILetter(c) || isASCIIDigit(c); })) {
        std::transform(isrc->begin(), isrc->end(), code.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
        if (!hasISRCForm(std::string_view(code.data(), code.size()))) return std::nullopt;
        return code;
    }
    // Text of another length can still be valid once trimmed: " usrc17607839 " has 14 bytes and
    // ends as the 12 of "USRC17607839".
    const std::string normalized = text::uppercased(text::trimmingWhitespaceAndNewlines(*isrc));
    if (!hasISRCForm(normalized)) return std::nullopt;
    // The form check has just fixed the length at 12 bytes, so the copy cannot run past the code.
    std::copy(normalized.begin(), normalized.end(), code.begin());
    return code;
}

std::optional<std::string> TrackIdentity::normalizedISRC(const std::optional<std::string>& isrc) {
    const auto code = normalizedISRCCode(isrc);
    if (!code) return std::nullopt;
    return std::string(code->data(), code->size());
}

TrackIdentity::Keys TrackIdentity::keys(const Track& track) {
    return Keys{track.id, catalogSongText(track), normalizedISRCCode(track.isrc)};
}

bool TrackIdentity::isSameRecording(const Track& a, const Track& b) {
    return isSameRecording(keys(a), keys(b));
}

bool TrackIdentity::isSameRecording(const Keys& a, const Keys& b) {
    if (a.id == b.id) return true;
    // Two empty optionals compare equal, so without the presence test any two tracks lacking a
    // catalog song would match; the ISRC test below needs the same guard.
    if (a.catalogSongID && a.catalogSongID == b.catalogSongID) return true;
    // Equal ids or catalog songs have already matched above; an ISRC counts only between two
    // songs.
    if (a.id.kind != ResourceKind::song || b.id.kind != ResourceKind::song) return false;
    return a.isrc && a.isrc == b.isrc;
}

std::vector<Track> TrackIdentity::enriched(std::vector<Track> tracks, const std::vector<Track>& sources,
                                           Enrichment enrichment) {
    if (sources.empty()) return tracks;
    // The completion keeps pointers into sources, which must stay unchanged through the loop.
    // Building it once spares a search of sources for each track.
    const TrackEnrichment completion(sources, enrichment);
    for (Track& track : tracks) track = completion.completed(std::move(track));
    return tracks;
}

}  // namespace lorvane
