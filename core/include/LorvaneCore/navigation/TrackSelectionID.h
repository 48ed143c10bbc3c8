// One selectable row of a song list: a song that stands once in its list, or one occurrence
// of a song in a list that may hold it several times.
#pragma once

#include <cstddef>
#include <functional>
#include <variant>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane {

class TrackSelectionID {
public:
    static TrackSelectionID track(ResourceID id) { return TrackSelectionID(std::move(id)); }
    static TrackSelectionID occurrence(UUID id) { return TrackSelectionID(id); }

    const std::variant<ResourceID, UUID>& payload() const { return payload_; }
    bool operator==(const TrackSelectionID&) const = default;

private:
    explicit TrackSelectionID(std::variant<ResourceID, UUID> payload) : payload_(std::move(payload)) {}

    std::variant<ResourceID, UUID> payload_;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::TrackSelectionID> {
    std::size_t operator()(const lorvane::TrackSelectionID& id) const noexcept;
};
