// A local playlist's entries as the song list reads them: the filtered entries up to the shown
// limit, each row standing for its entry. The rows are a new derivation (the list resets) only when
// the entries they stand for change otherwise than by some added or taken at the end: a change of
// the user's data that leaves them (a like, a pin, a listening session) keeps the rows, the current
// one and the scroll, and the list repaints the rows that show something else.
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
    // Kept by the owner, which calls `rederive` when the playlist or the filtered offsets change.
    PlaylistEntrySource(const LocalPlaylist& playlist, const std::vector<std::size_t>& filtered)
        : playlist_(&playlist), filtered_(&filtered) {}

    void setPlaylist(const LocalPlaylist& playlist) { playlist_ = &playlist; }
    // Reads which entries the rows stand for now.
    void rederive() {
        std::vector<UUID> entries;
        entries.reserve(filtered_->size());
        for (std::size_t offset : *filtered_) entries.push_back(playlist_->entries[offset].id);
        const std::size_t common = std::min(entries.size(), entries_.size());
        // A row past the end is no row the list holds: only the rows both hold must stay the same.
        if (!std::equal(entries.begin(), entries.begin() + std::ptrdiff_t(common), entries_.begin())) ++derivation_;
        entries_ = std::move(entries);
    }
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
    // The entries the rows stood for at the last derivation, in row order.
    std::vector<UUID> entries_{};
    std::size_t window_ = 0;
    std::uint64_t derivation_ = 0;
};

}  // namespace lorvane
