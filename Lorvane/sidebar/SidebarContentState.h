// The sidebar as plain values, rebuilt from the models on every change: the header line of the
// open tab and the rows of its list, with the moment the list must be derived again.
#pragma once

#include <QLocale>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Lorvane/playback/ContinuationUpcoming.h"
#include "Lorvane/sidebar/SidebarItem.h"
#include "LorvaneCore/foundation/Date.h"
#include "LorvaneCore/foundation/TimeZone.h"
#include "LorvaneCore/model/QueueState.h"
#include "LorvaneCore/model/UserSnapshot.h"
#include "LorvaneCore/navigation/SidebarSection.h"

namespace lorvane {

struct SidebarContentState {
    static constexpr std::size_t page = 50;

    struct Inputs {
        const UserSnapshot& snapshot;
        SidebarSection section;
        const QueueState& queue;
        // A station plays and its resource is known.
        bool playsStation = false;
        const std::vector<Track>& stationUpcoming;
        std::string filter{};
        std::size_t importedLimit = page;
        std::size_t activityLimit = page;
        Date now{};
        const TimeZone& timeZone;
        QLocale locale{};
    };

    struct Header {
        QString title;
        std::int64_t count = 0;
        bool isEndless = false;
        bool operator==(const Header&) const = default;
    };

    Header header;
    std::vector<SidebarItem> items;
    // Where the queue's upcoming entries begin in its entries.
    std::size_t upcomingStart = 0;
    // The earliest rest end still to come: the resting tab and its count change then.
    std::optional<Date> nextRestEnd;

    static SidebarContentState of(const Inputs& inputs);

    // The tabs in their order on screen: resting before disliked.
    static const std::vector<SidebarSection>& tabOrder();
    // "Resting until " and the end's abbreviated date.
    static QString restingNote(Date until, const QLocale& locale);
};

}  // namespace lorvane
