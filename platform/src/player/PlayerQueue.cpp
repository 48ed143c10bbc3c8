// The player queue's edits; each tells the playing player what moved.
#include "Platform/player/PlayerQueue.h"

#include <algorithm>

#include "Platform/player/PlayerError.h"

namespace lorvane::platform {

// The first song becomes current without a notification, as the new queue has no hook yet. An
// empty list leaves no current entry.
std::shared_ptr<PlayerQueue> PlayerQueue::make(std::vector<PlayerSong> songs) {
    auto queue = std::make_shared<PlayerQueue>();
    for (PlayerSong& song : songs) queue->entries_.push_back(PlayerQueueEntry::forSong(std::move(song)));
    if (!queue->entries_.empty()) queue->current_ = 0;
    return queue;
}

std::shared_ptr<PlayerQueue> PlayerQueue::make(PlayerStation station) {
    auto queue = std::make_shared<PlayerQueue>();
    queue->station_ = std::move(station);
    return queue;
}

// The current entry is followed by its id, not its place. With B current in A, B, C, the new list
// C, A, B moves the index from 1 to 2 and reports only changed entries, so the player keeps its
// position. If B is gone, the first entry becomes current and the player starts from 0.
void PlayerQueue::setEntries(std::vector<PlayerQueueEntry> entries) {
    std::optional<std::string> currentID;
    // Copied before entries_ is replaced, because the old index means nothing in the new list.
    if (current_) currentID = entries_[*current_].id;
    entries_ = std::move(entries);
    std::optional<std::size_t> kept;
    if (currentID) {
        auto found = std::find_if(entries_.begin(), entries_.end(),
                                  [&](const PlayerQueueEntry& entry) { return entry.id == *currentID; });
        if (found != entries_.end()) kept = static_cast<std::size_t>(found - entries_.begin());
    }
    if (kept) {
        current_ = kept;
        notify(Change::entries);
        return;
    }
    current_ = entries_.empty() ? std::nullopt : std::optional<std::size_t>(0);
    notify(Change::currentEntry);
}

std::optional<PlayerQueueEntry> PlayerQueue::currentEntry() const {
    if (!current_) return std::nullopt;
    return entries_[*current_];
}

void PlayerQueue::setCurrentEntry(const PlayerQueueEntry& entry) {
    auto found = std::find_if(entries_.begin(), entries_.end(),
                              [&](const PlayerQueueEntry& candidate) { return candidate.id == entry.id; });
    if (found == entries_.end()) return;
    moveTo(static_cast<std::size_t>(found - entries_.begin()));
}

void PlayerQueue::insertAfterCurrentEntry(PlayerSong song) {
    if (!station_) throw PlayerError(PlayerError::Case::notStationQueue);
    std::size_t at = current_ ? *current_ + 1 : entries_.size();
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(at), PlayerQueueEntry::forSong(std::move(song)));
    if (!current_) current_ = 0;
    notify(Change::entries);
}

// The index is not checked here, and currentEntry() uses it directly, so callers pass one below
// the entry count. Moving to the entry that is already current still notifies, which restarts it.
void PlayerQueue::moveTo(std::optional<std::size_t> index) {
    current_ = index;
    notify(Change::currentEntry);
}

void PlayerQueue::appendStationSongs(const std::vector<PlayerSong>& songs) {
    for (const PlayerSong& song : songs) entries_.push_back(PlayerQueueEntry::forStationSong(song));
    // The first songs of a station that had none also select an entry, which the player must treat
    // as a change of song; later batches only lengthen the queue.
    if (!current_ && !entries_.empty()) {
        current_ = 0;
        notify(Change::currentEntry);
        return;
    }
    notify(Change::entries);
}

// The hook is empty while no player holds the queue.
void PlayerQueue::notify(Change change) const {
    if (hook_) hook_(change);
}

}  // namespace lorvane::platform
