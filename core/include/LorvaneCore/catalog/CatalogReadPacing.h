// How a catalog lookup meets the shared Apple Music traffic: as a request the user waits for
// (paced, repeated by the interactive rules), or at once unless all traffic is held.
#pragma once

namespace lorvane {

enum class CatalogReadPacing { interactive, immediate };

}  // namespace lorvane
