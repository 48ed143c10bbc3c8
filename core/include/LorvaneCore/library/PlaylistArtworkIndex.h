// PlaylistArtworkIndex: the covers of library playlists the import learned, applied to stored
// resources, pins and pages of the same identity.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/foundation/URL.h"
#include "LorvaneCore/model/LibraryPlaylistSource.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/model/UserSnapshot.h"

namespace lorvane {

// The identity a learned cover is kept under. A playlist read through the web API (with a
// source) and one without never share an identity, even with equal ids.
struct PlaylistArtworkIdentity {
    ResourceID id;
    std::optional<LibraryPlaylistSource> source;

    bool operator==(const PlaylistArtworkIdentity&) const = default;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::PlaylistArtworkIdentity> {
    std::size_t operator()(const lorvane::PlaylistArtworkIdentity& identity) const noexcept {
        return lorvane::Hasher().combine(identity.id).combine(identity.source).finalize();
    }
};

namespace lorvane {

struct PlaylistArtworkIndex {
    using Identity = PlaylistArtworkIdentity;

    std::unordered_map<Identity, URL> covers;

    PlaylistArtworkIndex() = default;
    // The cover of every library playlist resource whose artwork accept passes, under its
    // identity; a later resource of the same identity wins.
    PlaylistArtworkIndex(const std::vector<MusicResource>& resources, const std::function<bool(const URL&)>& accept);

    bool isEmpty() const { return covers.empty(); }

    // The resource with the cover of its identity, replacing any it had; unchanged without one.
    MusicResource applyToResource(const MusicResource& resource) const;

    // The snapshot with its library resources and pins given their covers; nothing else changes.
    UserSnapshot applyToSnapshot(const UserSnapshot& snapshot) const;

    bool operator==(const PlaylistArtworkIndex&) const = default;
};

}  // namespace lorvane
