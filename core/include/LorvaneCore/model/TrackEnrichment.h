// TrackEnrichment: the sources tracks are completed from (by id), looked up once and then asked
// per track, so a long read can complete each page as it arrives.
#pragma once

#include <unordered_map>
#include <vector>

#include "LorvaneCore/model/IdentityKeyTable.h"
#include "LorvaneCore/model/TrackIdentity.h"

namespace lorvane {

class TrackEnrichment {
public:
    // sources must outlive this; they are looked up where they stand, and only an id given more
    // than once is copied, to fold its later sources into the first.
    explicit TrackEnrichment(const std::vector<Track>& sources,
                             TrackIdentity::Enrichment enrichment = TrackIdentity::Enrichment::identityAndCredits);

    // track completed from the source of its id (see TrackIdentity::enriched); unchanged without one.
    Track completed(Track track) const;

private:
    // Flat: built for a whole library and dropped after one read, its few large blocks go back
    // to the system at once.
    IdentityKeyTable<const Track*> firstSources_;
    std::unordered_map<ResourceID, Track> folded_;
    TrackIdentity::Enrichment enrichment_;
};

}  // namespace lorvane
