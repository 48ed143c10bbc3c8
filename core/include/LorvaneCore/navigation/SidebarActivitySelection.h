// Which row of a sidebar activity list is selected: a queue entry, a listening session, or a
// song in one of the song tabs (the station list under the queue uses the queue section).
#pragma once

#include <cstddef>
#include <functional>
#include <variant>

#include "LorvaneCore/foundation/UUID.h"
#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/navigation/SidebarSection.h"

namespace lorvane {

class SidebarActivitySelection {
public:
    struct Queue {
        UUID entryID;
        bool operator==(const Queue&) const = default;
    };
    struct History {
        UUID sessionID;
        bool operator==(const History&) const = default;
    };
    struct Preference {
        SidebarSection section;
        ResourceID trackID;
        bool operator==(const Preference&) const = default;
    };

    static SidebarActivitySelection queue(UUID entryID) { return SidebarActivitySelection(Queue{entryID}); }
    static SidebarActivitySelection history(UUID sessionID) { return SidebarActivitySelection(History{sessionID}); }
    static SidebarActivitySelection preference(SidebarSection section, ResourceID trackID) {
        return SidebarActivitySelection(Preference{section, std::move(trackID)});
    }

    const std::variant<Queue, History, Preference>& value() const { return value_; }
    bool operator==(const SidebarActivitySelection&) const = default;

private:
    explicit SidebarActivitySelection(std::variant<Queue, History, Preference> value) : value_(std::move(value)) {}

    std::variant<Queue, History, Preference> value_;
};

}  // namespace lorvane

template <>
struct std::hash<lorvane::SidebarActivitySelection> {
    std::size_t operator()(const lorvane::SidebarActivitySelection& selection) const noexcept;
};
