// Which playlist row of the sidebar holds the keyboard focus: a local playlist by its id, or a
// playlist imported from the Apple Music library by its resource id.
#pragma once

#include <cstddef>
#include <functional>
#include <variant>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/ResourceID.h"

namespace lorvane {

class SidebarPlaylistFocus {
public:
    struct Local {
        UUID playlistID;
        bool operator==(const Local&) const = default;
    };
    struct Imported {
        ResourceID resourceID;
        bool operator==(const Imported&) const = default;
    };

    static SidebarPlaylistFocus local(UUID playlistID) { return SidebarPlaylistFocus(Local{playlistID}); }
    static SidebarPlaylistFocus imported(ResourceID resourceID) {
        return SidebarPlaylistFocus(Imported{std::move(resourceID)});
    }

    const std::variant<Local, Imported>& value() const { return value_; }
    bool operator==(const SidebarPlaylistFocus&) const = default;

private:
    explicit SidebarPlaylistFocus(std::variant<Local, Imported> value) : value_(std::move(value)) {}

    std::variant<Local, Imported> value_;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::SidebarPlaylistFocus> {
    std::size_t operator()(const lorvane::SidebarPlaylistFocus& focus) const noexcept;
};
