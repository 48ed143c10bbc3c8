// A local playlist's entries as the song list reads them: the filtered entries up to the shown
// limit, each row standing for its entry. A new playlist value or filter is a new derivation (the
// list resets); a grown limit only adds rows.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Lorvane/tracks/TrackListSource.h"
#include "LorvaneCore/model/LocalPlaylist.h"

namespace lorvane {

class PlaylistEntrySource final : public TrackListSource {
public:
    // Kept by the owner, which calls `replaced` when the playlist or the filtered offsets change.
    PlaylistEntrySource(const LocalPlaylist& playlist, const std::vector<std::size_t>& filtered)
        : playlist_(&playlist), filtered_(&filtered) {}

    void replaced() { ++derivation_; }
    void setPlaylist(const LocalPlaylist& playlist) { playlist_ = &playlist; }
    void setWindow(std::size_t count) { window_ = count; }
    // The entry's place in the whole playlist.
    std::size_t offset(int row) const { return (*filtered_)[std::size_t(row)]; }

    RevisionListModel::Shape shape() override {
        return {derivation_, static_cast<int>(std::min(window_, filtered_->size()))};
    }
    const Track& track(int row) override { return playlist_->entries[offset(row)].track; }
    std::optional<UUID> occurrence(int row) override { return playlist_->entries[offset(row)].id; }

private:
    const LocalPlaylist* playlist_;
    const std::vector<std::size_t>* filtered_;
    std::size_t window_ = 0;
    std::uint64_t derivation_ = 0;
};

}  // namespace lorvane
