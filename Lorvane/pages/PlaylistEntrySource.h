// A local playlist's entries as the song list reads them: the filtered entries up to the shown
// limit, each row standing for its entry. Only a new filter is a new derivation (the list resets);
// a change of the stored playlist or of the user's data around it (a like, a pin, a listening
// session, a move, a removal, songs added) keeps the list's rows and scroll: the rows that show
// another entry or something else are repainted, and the keyboard's row goes with its entry.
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
    // Kept by the owner, which calls `setPlaylist` when the stored playlist changes and
    // `refiltered` when the filter does.
    PlaylistEntrySource(const LocalPlaylist& playlist, const std::vector<std::size_t>& filtered)
        : playlist_(&playlist), filtered_(&filtered) {}

    void setPlaylist(const LocalPlaylist& playlist) { playlist_ = &playlist; }
    void refiltered() { ++derivation_; }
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
