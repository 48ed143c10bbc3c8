// Stages from their raw values.
#include "LorvaneCore/access/LibraryImportStage.h"

namespace lorvane {

std::optional<LibraryImportStage> libraryImportStage(std::int64_t rawValue) {
    if (rawValue < 0 || rawValue > static_cast<std::int64_t>(LibraryImportStage::playlists)) return std::nullopt;
    return static_cast<LibraryImportStage>(rawValue);
}

}  // namespace lorvane
