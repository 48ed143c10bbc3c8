// A card list held in a vector, for the page tests that lay out grids and shelves of albums, and
// the cards' actions, which record what was opened or pinned.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Lorvane/pages/ResourceCardActions.h"
#include "Lorvane/pages/ResourceListSource.h"

namespace lorvane::test {

class VectorResources final : public ResourceListSource {
public:
    // `count` albums "Album 0"… by "Artist"; a release date gives each card its date line.
    explicit VectorResources(int count, std::optional<Date> releaseDate = std::nullopt) {
        for (int i = 0; i < count; ++i) {
            resources.push_back(MusicResource{.id = ResourceID{"a" + std::to_string(i), ResourceKind::album},
                                              .title = "Album " + std::to_string(i),
                                              .subtitle = "Artist",
                                              .releaseDate = releaseDate});
        }
    }
    RevisionListModel::Shape shape() override { return {derivation, int(resources.size())}; }
    const MusicResource& resource(int row) override {
        ++reads;
        return resources[std::size_t(row)];
    }
    std::vector<MusicResource> resources;
    // How many cards were read.
    std::int64_t reads = 0;
    std::uint64_t derivation = 1;
};

class NoCards final : public ResourceCardActions {
public:
    void open(const MusicResource& resource) override { opened.push_back(resource.id.rawValue); }
    void togglePin(const MusicResource& resource) override { toggled.push_back(resource.id.rawValue); }
    bool isPinned(const ResourceID&) const override { return false; }
    std::vector<std::string> opened;
    std::vector<std::string> toggled;
};

}  // namespace lorvane::test
