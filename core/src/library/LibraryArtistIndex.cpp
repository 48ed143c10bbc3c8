// Deriving library artists from song credits.
#include "LorvaneCore/library/LibraryArtistIndex.h"

#include <algorithm>
#include <unordered_map>

#include "LorvaneCore/foundation/Text.h"

namespace lorvane {

namespace {

// Derives artists from the credits of songs and splits the library by whether those credits can be
// used. Every query goes through hasValidCredits, so a track counts either as credited or as
// unidentified, never as both. Results keep the order of the tracks given, and nothing is stored
// between calls.
constexpr std::size_t maximumArtistIDLength = 256;

bool isValidCredit(const MusicResource& artist) {
    const std::string& raw = artist.id.rawValue;
    if (artist.id.kind != ResourceKind::artist || artist.id.origin != ResourceOrigin::catalog) return false;
    // The grapheme count runs only when the bytes exceed the limit: 300 bytes of two-byte letters
    // are 150 characters and pass.
    if (raw.empty() || (raw.size() > maximumArtistIDLength && text::graphemeCount(raw) > maximumArtistIDLength)) {
        return false;
    }
    for (const char32_t c : text::codePoints(raw)) {
        if (text::isWhitespaceOrNewline(c) || text::isControlCharacter(c)) return false;
    }
    return !text::trimmingWhitespaceAndNewlines(artist.title).empty();
}

bool hasValidCredits(const Track& track) {
    // One invalid credit disqualifies the whole track. The check for empty is needed because
    // all_of is true for an empty list.
    return track.creditedArtists && !track.creditedArtists->empty() &&
           std::all_of(track.creditedArtists->begin(), track.creditedArtists->end(), isValidCredit);
}

}  // namespace

std::vector<MusicResource> LibraryArtistIndex::validCredits(const Track& track) {
    return hasValidCredits(track) ? *track.creditedArtists : std::vector<MusicResource>{};
}

std::vector<MusicResource> LibraryArtistIndex::artists(const std::vector<Track>& tracks) {
    std::vector<ResourceID> order;
    std::unordered_map<ResourceID, MusicResource> entries;
    for (const Track& track : tracks) {
        if (!hasValidCredits(track)) continue;
        // Each credit is copied, so marking its source leaves the track unchanged.
        for (MusicResource artist : *track.creditedArtists) {
            artist.artistSource = LibraryArtistSource::songCredits;
            const auto found = entries.find(artist.id);
            if (found == entries.end()) {
                order.push_back(artist.id);
                entries.emplace(artist.id, std::move(artist));
            } else if (!found->second.artworkURL) {
                // A later credit replaces the whole entry as long as the kept one has no artwork,
                // but the artist keeps its first place. Credits A without artwork, B, then A with
                // artwork give A with artwork, then B.
                found->second = std::move(artist);
            }
        }
    }
    std::vector<MusicResource> result;
    result.reserve(order.size());
    // The map has no useful order, so the result follows the ids as they were first seen.
    for (const ResourceID& id : order) result.push_back(entries.at(id));
    return result;
}

std::vector<Track> LibraryArtistIndex::unidentifiedTracks(const std::vector<Track>& tracks) {
    // Counted first: before the credits are read this is the whole library, and growing into it
    // would leave up to half of it again unused for as long as the list lives.
    std::vector<Track> result;
    result.reserve(static_cast<std::size_t>(std::count_if(tracks.begin(), tracks.end(),
                                                          [](const Track& track) { return !hasValidCredits(track); })));
    for (const Track& track : tracks) {
        if (!hasValidCredits(track)) result.push_back(track);
    }
    return result;
}

// A track that names the artist beside an invalid credit is left out, which keeps this in step
// with artists() and unidentifiedTracks(). A track crediting the artist twice is still added once.
std::vector<Track> LibraryArtistIndex::tracks(const ResourceID& artist, const std::vector<Track>& tracks) {
    std::vector<Track> result;
    for (const Track& track : tracks) {
        if (!hasValidCredits(track)) continue;
        const auto& credits = *track.creditedArtists;
        const bool credited =
            std::any_of(credits.begin(), credits.end(), [&](const MusicResource& credit) { return credit.id == artist; });
        if (credited) result.push_back(track);
    }
    return result;
}

}  // namespace lorvane
