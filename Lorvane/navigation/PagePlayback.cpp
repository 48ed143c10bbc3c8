// Queues built from the open page and handed to playback.
#include "Lorvane/navigation/PagePlayback.h"

#include <algorithm>

namespace lorvane {

namespace {

// Every entry gets its own random id, so a song listed twice becomes two entries that can still be
// told apart. Two calls over the same tracks give different ids, so an id from one queue can't be
// looked up in another.
std::vector<QueueEntry> freshEntries(const BrowseTrackList& tracks) {
    std::vector<QueueEntry> entries;
    entries.reserve(tracks.size());
    for (const Track& track : tracks) entries.push_back(QueueEntry{UUID::random(), track});
    return entries;
}

}  // namespace

PagePlayback::PagePlayback(OpenPage& page, BrowseList& list, NavigationUserData& userData,
                           NavigationPlayback& playback)
    : page_(page), list_(list), userData_(userData), playback_(playback) {
    // The default draws a new seed on each call, so no generator state carries over between
    // shuffles. An empty result is allowed and makes playResource stop without playing.
    shuffle = [](const std::vector<QueueEntry>& entries, bool shuffled, const QueueState::Allows& allows) {
        std::random_device device;
        std::mt19937_64 generator(device());
        return QueueState::shuffled(entries, shuffled, generator, allows);
    };
}

QueueState::Allows PagePlayback::allows() const {
    // The predicate captures the playback object and not this PagePlayback, so a queue function
    // may hold it after this object is gone, as long as the playback object still lives.
    NavigationPlayback* playback = &playback_;
    return [playback](const Track& track) { return playback->allowsAutomaticPlayback(track); };
}

BrowseTrackList PagePlayback::sourceSongs() const {
    return page_.isHome() ? BrowseTrackList(list_.home().tracks) : list_.tracks();
}

std::optional<LocalPlaylist> PagePlayback::localPlaylist(const UUID& id) const {
    const auto& playlists = userData_.snapshot().playlists;
    const auto found = std::find_if(playlists.begin(), playlists.end(),
                                    [&id](const LocalPlaylist& playlist) { return playlist.id == id; });
    if (found == playlists.end()) return std::nullopt;
    // Returns a copy, so callers can keep using its entries when the user data changes later.
    return *found;
}

QueueState PagePlayback::queue(const Track& chosen) const {
    std::vector<QueueEntry> candidates;
    const auto playlist = page_.currentPlaylistID() ? localPlaylist(*page_.currentPlaylistID()) : std::nullopt;
    // A playlist's entries keep their stored ids. When the page's playlist id matches no playlist,
    // the listed songs are used instead.
    candidates = playlist ? playlist->entries : freshEntries(sourceSongs());
    // The match is by track id and takes the first hit: in A, B, A, choosing A starts at index 0.
    // Where the exact row matters, playOccurrences matches by entry id.
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [&chosen](const QueueEntry& entry) { return entry.track.id == chosen.id; });
    if (found != candidates.end()) {
        return QueueState::playingFrom(candidates, found - candidates.begin(), allows());
    }
    // The chosen song isn't among the candidates, so it plays as a queue of one, with its only
    // entry marked current.
    QueueState single;
    single.entries.push_back(QueueEntry{UUID::random(), chosen});
    single.currentEntryID = single.entries.front().id;
    return single;
}

async::Task<void> PagePlayback::playFromStart() const {
    const BrowseTrackList songs = sourceSongs();
    // Checked before the access gate, so an empty page ends silently instead of explaining access.
    // It also keeps front() valid.
    if (songs.empty()) co_return;
    const Track first = songs.front();
    if (!playback_.canPlay()) {
        playback_.explainAccess();
        co_return;
    }
    co_await playback_.playQueue(queue(first));
}

async::Task<void> PagePlayback::playResource(bool shuffled) const {
    if (!playback_.canPlay()) {
        playback_.explainAccess();
        co_return;
    }
    const auto& resource = page_.currentResource();
    if (resource && resource->id.kind == ResourceKind::station) {
        co_await playback_.playStation(*resource);
        co_return;
    }
    const auto playlist = page_.currentPlaylistID() ? localPlaylist(*page_.currentPlaylistID()) : std::nullopt;
    const std::vector<QueueEntry> candidates = playlist ? playlist->entries : freshEntries(list_.tracks());
    // An in-order request takes the same path: the flag is handed to the shuffler, which decides
    // the order.
    std::optional<QueueState> queue = shuffle(candidates, shuffled, allows());
    if (!queue) co_return;
    co_await playback_.playShuffled(std::move(*queue));
}

async::Task<void> PagePlayback::playOccurrences(UUID occurrence) const {
    if (!playback_.canPlay()) {
        playback_.explainAccess();
        co_return;
    }
    const std::vector<QueueEntry> occurrences = list_.trackOccurrences();
    // Matching the entry id starts at the very row asked for: in A, B, A, the third row gives
    // index 2. An id no longer on the page plays nothing.
    const auto found = std::find_if(occurrences.begin(), occurrences.end(),
                                    [&occurrence](const QueueEntry& entry) { return entry.id == occurrence; });
    if (found == occurrences.end()) co_return;
    co_await playback_.playQueue(QueueState::playingFrom(occurrences, found - occurrences.begin(), allows()));
}

async::Task<void> PagePlayback::playResourceDetail() const {
    const auto& detail = page_.resourceDetail();
    if (!detail || !detail->station) co_return;
    co_await playback_.playStation(*detail->station);
}

}  // namespace lorvane
