// The credits of a song as the search asks for them: stored ones first, else read and stored.
#pragma once

#include <optional>

#include "Lorvane/navigation/CatalogPageValues.h"
#include "LorvaneAsync/Task.h"
#include "LorvaneCore/model/Track.h"

namespace lorvane {

class SearchAttribution {
public:
    virtual ~SearchAttribution() = default;

    // None when the song has no credits.
    virtual async::Task<std::optional<SongAttribution>> attribution(Track track) = 0;
};

}  // namespace lorvane
