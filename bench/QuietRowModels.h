// Song-row models that answer at once and act on nothing, as a loaded application's would: what
// the benches of the views that paint song rows give those rows.
#pragma once

#include <optional>
#include <vector>

#include "Lorvane/tracks/TrackRowModels.h"

namespace lorvane::bench {

class QuietRowModels final : public TrackRowModels {
public:
    std::optional<TrackPreference> preference(const Track&) override { return std::nullopt; }
    Date now() const override { return Date(800'000'000); }
    bool canPlay() const override { return true; }
    bool isPreparing() const override { return false; }
    std::vector<LocalPlaylist> localPlaylists() const override { return {}; }
    std::vector<TrackSelectionID> rowOrder() override { return {}; }
    bool isSelected(const Track&, const std::optional<UUID>&) const override { return false; }
    void click(const TrackSelectionID&, TrackSelectionGesture, const std::vector<TrackSelectionID>&) override {}
    MusicDrag dragPayload(const Track& track, const std::optional<UUID>&, const std::vector<TrackSelectionID>&) override {
        return MusicDrag::track(track);
    }
    void play(const Track&, const std::optional<UUID>&) override {}
    void toggleLike(const Track&) override {}
    void toggleDislike(const Track&) override {}
    void rest(const Track&) override {}
    void endRest(const Track&) override {}
    void addToQueue(const Track&) override {}
    void appendToPlaylist(const Track&, const UUID&) override {}
    void openCredit(const Track&) override {}
};

}  // namespace lorvane::bench
