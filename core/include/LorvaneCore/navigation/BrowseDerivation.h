// The rules that turn a page's sources into the lists a browse screen shows: which items a
// category keeps, which pass the typed filter, and in which order they stand.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "LorvaneCore/model/LocalPlaylist.h"
#include "LorvaneCore/model/MusicResource.h"
#include "LorvaneCore/model/ResourceKind.h"
#include "LorvaneCore/model/Track.h"
#include "LorvaneCore/navigation/BrowseCategory.h"
#include "LorvaneCore/navigation/BrowseSort.h"
#include "LorvaneCore/navigation/CollationKeyMemo.h"

namespace lorvane::BrowseDerivation {

// An empty filter keeps everything; otherwise title, artist or album must contain it (case and
// diacritics ignored).
bool matches(const Track& track, std::string_view filter);
// Title or subtitle.
bool matches(const MusicResource& resource, std::string_view filter);
// The name only.
bool matches(const LocalPlaylist& playlist, std::string_view filter);

// `all` keeps every kind, `songs` none, the others their one kind.
bool categoryKeeps(BrowseCategory category, ResourceKind kind);

// Filtered, then sorted, as positions into `source`: the order of BrowseOrdering::sortedTracks,
// without copying a song. `album` is the full song list of an open album page: its songs then
// stand disc by disc (the split decided on the whole album), each disc in the sort's order.
std::vector<std::uint32_t> songPositions(const std::vector<Track>& source, std::string_view filter, BrowseSort sort,
                                         CollationKeyMemo& keys, const std::vector<Track>* album = nullptr);

std::vector<MusicResource> resources(const std::vector<MusicResource>& source, BrowseCategory category,
                                     std::string_view filter, BrowseSort sort);
// The same list as positions into `source`, so a derivation copies no resource.
std::vector<std::uint32_t> resourcePositions(const std::vector<MusicResource>& source, BrowseCategory category,
                                             std::string_view filter, BrowseSort sort);

// Filtered; the user's own order stays whatever the sort.
std::vector<LocalPlaylist> localPlaylists(const std::vector<LocalPlaylist>& source, std::string_view filter);

}  // namespace lorvane::BrowseDerivation
