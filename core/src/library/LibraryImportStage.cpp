// Stages from their raw values.
#include "LorvaneCore/library/LibraryImportStage.h"

namespace lorvane {

// Accepts raw values from 0 through that of playlists and gives none for others; a failure without
// a stage gets the phase "starting".
std::optional<LibraryImportStage> libraryImportStage(std::int64_t rawValue) {
    if (rawValue < 0 || rawValue > static_cast<std::int64_t>(LibraryImportStage::playlists)) return std::nullopt;
    return static_cast<LibraryImportStage>(rawValue);
}

std::string importFailurePhase(std::optional<LibraryImportStage> stage) {
    return stage ? std::string(rawValue(*stage)) : "starting";
}

}  // namespace lorvane
