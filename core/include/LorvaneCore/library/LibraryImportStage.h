// The stages of a library import in the order they run; a stage's case name is its phase in
// the import's failure log.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "LorvaneCore/foundation/RawValue.h"

namespace lorvane {

// Ordered by raw value: a later stage compares greater.
enum class LibraryImportStage : std::int64_t {
    songs = 0,
    identifyingArtists = 1,
    albums = 2,
    artists = 3,
    playlists = 4,
};

// The stage of a raw value; none outside 0 to 4.
std::optional<LibraryImportStage> libraryImportStage(std::int64_t rawValue);

// The phase of an import failure in the log: the stage's case name, or "starting" before any run.
std::string importFailurePhase(std::optional<LibraryImportStage> stage);

template <>
struct RawValues<LibraryImportStage> {
    using S = LibraryImportStage;
    static constexpr std::string_view typeName = "LibraryImportStage";
    static constexpr std::array cases{
        std::pair{S::songs, std::string_view("songs")},
        std::pair{S::identifyingArtists, std::string_view("identifyingArtists")},
        std::pair{S::albums, std::string_view("albums")},
        std::pair{S::artists, std::string_view("artists")},
        std::pair{S::playlists, std::string_view("playlists")},
    };
};

}  // namespace lorvane
