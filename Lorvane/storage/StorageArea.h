// The seven areas of the local database, one per list of the user snapshot, in the fixed order in
// which they are loaded and written; and the identity texts of their items.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "LorvaneCore/foundation/RawValue.h"
#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane {

enum class StorageArea { preferences, playlists, pins, history, library, libraryResources, discoveryChoices };

// Kind text, ":", origin text, ":", then the raw value unchanged ("song:catalog:123").
std::string resourceIdentity(const ResourceID& id);
// The canonical 36-character upper-case form.
std::string uuidIdentity(const UUID& id);

}  // namespace lorvane

template <>
struct lorvane::RawValues<lorvane::StorageArea> {
    static constexpr std::string_view typeName = "StorageArea";
    static constexpr std::array cases{
        std::pair{StorageArea::preferences, std::string_view("preferences")},
        std::pair{StorageArea::playlists, std::string_view("playlists")},
        std::pair{StorageArea::pins, std::string_view("pins")},
        std::pair{StorageArea::history, std::string_view("history")},
        std::pair{StorageArea::library, std::string_view("library")},
        std::pair{StorageArea::libraryResources, std::string_view("libraryResources")},
        std::pair{StorageArea::discoveryChoices, std::string_view("discoveryChoices")},
    };
};
