// Filling a track's gaps, text fields when empty and optional fields when absent.
#include "LorvaneCore/playback/PlaybackTrackMetadata.h"

namespace lorvane {

namespace {

// Builds one track from up to three sources in order of priority. merged copies base, then runs
// fill over detail and after that over current, and each pass writes just the fields still
// missing, so an earlier source wins over a later one.
void fillText(std::string& field, const std::string& source) {
    if (field.empty()) field = source;
}

template <class T>
void fillOptional(std::optional<T>& field, const std::optional<T>& source) {
    // Presence alone counts here: a duration that holds 0 is kept.
    if (!field) field = source;
}

void fill(Track& result, const Track& source) {
    fillText(result.title, source.title);
    fillText(result.artist, source.artist);
    fillText(result.album, source.album);
    fillOptional(result.artworkURL, source.artworkURL);
    fillOptional(result.duration, source.duration);
    fillOptional(result.isrc, source.isrc);
    fillOptional(result.catalogID, source.catalogID);
    fillOptional(result.trackNumber, source.trackNumber);
    fillOptional(result.discNumber, source.discNumber);
    fillOptional(result.creditedArtists, source.creditedArtists);
    fillOptional(result.libraryArtistCreditsCheckedAt, source.libraryArtistCreditsCheckedAt);
}

}  // namespace

Track PlaybackTrackMetadata::merged(const Track& base, const std::optional<Track>& detail,
                                    const std::optional<Track>& current) {
    Track result = base;
    if (detail) fill(result, *detail);
    // current may describe another song, so its id must match; detail is merged without that test.
    if (current && current->id == base.id) fill(result, *current);
    return result;
}

}  // namespace lorvane
