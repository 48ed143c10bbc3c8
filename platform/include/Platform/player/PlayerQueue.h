// The player's queue: its entries, the current one and the listening-history flag. The player
// holds it by shared pointer, so "the queue" is one object whose identity tells an installed
// queue from a new one.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/player/PlayerQueueEntry.h"
#include "Platform/player/PlayerStation.h"

namespace lorvane::platform {

class PlayerQueue {
public:
    // How an edit moved the current entry, for the player that plays the queue.
    enum class Change { entries, currentEntry };
    using ChangeHook = std::function<void(Change)>;

    // A queue of the songs, starting at the first.
    static std::shared_ptr<PlayerQueue> make(std::vector<PlayerSong> songs);
    // A station's queue: empty until the player fills it with the songs the station chooses.
    static std::shared_ptr<PlayerQueue> make(PlayerStation station);

    const std::vector<PlayerQueueEntry>& entries() const { return entries_; }
    // Keeps the current entry (and its position) when its id is still present; otherwise the
    // first entry becomes current, from its start.
    void setEntries(std::vector<PlayerQueueEntry> entries);

    std::optional<PlayerQueueEntry> currentEntry() const;
    std::optional<std::size_t> currentIndex() const { return current_; }
    // Moves to the entry with that id, from its start; an unknown id changes nothing.
    void setCurrentEntry(const PlayerQueueEntry& entry);

    // A station's queue only; throws PlayerError otherwise.
    void insertAfterCurrentEntry(PlayerSong song);

    bool affectsListeningHistory() const { return affectsListeningHistory_; }
    void setAffectsListeningHistory(bool affects) { affectsListeningHistory_ = affects; }

    const std::optional<PlayerStation>& station() const { return station_; }

    // For the player: installs its hook, moves the current entry and appends station songs.
    void setChangeHook(ChangeHook hook) { hook_ = std::move(hook); }
    void moveTo(std::optional<std::size_t> index);
    void appendStationSongs(const std::vector<PlayerSong>& songs);

private:
    void notify(Change change) const;

    std::vector<PlayerQueueEntry> entries_;
    std::optional<std::size_t> current_;
    std::optional<PlayerStation> station_;
    bool affectsListeningHistory_ = false;
    ChangeHook hook_;
};

}  // namespace lorvane::platform
