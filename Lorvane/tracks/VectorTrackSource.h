// A song list over a vector of songs or entries that its owner keeps (a queue, a playlist's
// entries, a fixed list). The owner calls `replaced` when the vector is another list, so the
// song list resets; a vector grown at its end shows as inserted rows.
#pragma once

#include <vector>

#include "Lorvane/tracks/TrackListSource.h"
#include "LorvaneCore/model/QueueEntry.h"

namespace lorvane {

class VectorTrackSource final : public TrackListSource {
public:
    explicit VectorTrackSource(const std::vector<Track>& tracks) : tracks_(&tracks) {}
    explicit VectorTrackSource(const std::vector<QueueEntry>& entries) : entries_(&entries) {}

    void replaced() { ++derivation_; }

    RevisionListModel::Shape shape() override {
        return {derivation_, static_cast<int>(tracks_ ? tracks_->size() : entries_->size())};
    }
    const Track& track(int row) override {
        return tracks_ ? (*tracks_)[std::size_t(row)] : (*entries_)[std::size_t(row)].track;
    }
    std::optional<UUID> occurrence(int row) override {
        if (tracks_) return std::nullopt;
        return (*entries_)[std::size_t(row)].id;
    }

private:
    const std::vector<Track>* tracks_ = nullptr;
    const std::vector<QueueEntry>* entries_ = nullptr;
    std::uint64_t derivation_ = 0;
};

}  // namespace lorvane
