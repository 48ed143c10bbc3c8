// Hashing of the sidebar's selection and focus values: the case's position, then its payload
// (a resource id by raw value, kind and origin; a section by its raw text).
#include <string>

#include "LorvaneCore/foundation/Hasher.h"
#include "LorvaneCore/navigation/SidebarActivitySelection.h"
#include "LorvaneCore/navigation/SidebarPlaylistFocus.h"

namespace {

// Feeds the three parts in one fixed order, which both hashes below share, so equal ids add the
// same input.
void combineResource(lorvane::Hasher& hasher, const lorvane::ResourceID& id) {
    hasher.combine(id.rawValue)
        .combine(std::string(lorvane::rawValue(id.kind)))
        .combine(std::string(lorvane::rawValue(id.origin)));
}

}  // namespace

std::size_t std::hash<lorvane::SidebarActivitySelection>::operator()(
    const lorvane::SidebarActivitySelection& selection) const noexcept {
    using Selection = lorvane::SidebarActivitySelection;
    lorvane::Hasher hasher;
    // The case's position goes in first, so a queue entry and a history session with the same id
    // feed different input to the hasher.
    hasher.combine(selection.value().index());
    if (const auto* queue = std::get_if<Selection::Queue>(&selection.value())) {
        hasher.combine(queue->entryID);
    } else if (const auto* history = std::get_if<Selection::History>(&selection.value())) {
        hasher.combine(history->sessionID);
    } else {
        // Whatever is neither queue nor history is read as a preference. `std::get` throws on a
        // different case, and in a `noexcept` function that ends the program, so a new case needs
        // its own branch above this one.
        const auto& preference = std::get<Selection::Preference>(selection.value());
        hasher.combine(std::string(lorvane::rawValue(preference.section)));
        combineResource(hasher, preference.trackID);
    }
    return hasher.finalize();
}

std::size_t std::hash<lorvane::SidebarPlaylistFocus>::operator()(
    const lorvane::SidebarPlaylistFocus& focus) const noexcept {
    using Focus = lorvane::SidebarPlaylistFocus;
    lorvane::Hasher hasher;
    // Keeps local and imported items apart, even if their payloads were to read alike.
    hasher.combine(focus.value().index());
    if (const auto* local = std::get_if<Focus::Local>(&focus.value())) {
        hasher.combine(local->playlistID);
    } else {
        // Assumes the only case besides local is imported; another one would make `std::get` throw
        // inside this `noexcept` function.
        combineResource(hasher, std::get<Focus::Imported>(focus.value()).resourceID);
    }
    return hasher.finalize();
}
