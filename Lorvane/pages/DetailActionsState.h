// The actions of a resource page (Play, Shuffle, Station, Pin): which show and which can be
// pressed. Play and Shuffle follow the songs the page shows after its filter, so a filter that
// hides every song disables them (a station page plays its station and needs no songs).
#pragma once

#include <QString>

#include "LorvaneCore/model/ResourceID.h"
#include "LorvaneCore/navigation/PageLoad.h"

namespace lorvane {

struct DetailActionsState {
    struct Inputs {
        ResourceKind kind = ResourceKind::album;
        bool canPlay = false;
        PageLoad load{};
        bool isPreparing = false;
        // The page's songs left by its filter.
        bool hasShownSongs = false;
        // The page's detail names an Apple Music station.
        bool hasStation = false;
        bool isPinned = false;
    };
    struct Action {
        bool shown = false;
        bool enabled = false;
        bool operator==(const Action&) const = default;
    };

    Action play{};
    Action shuffle{};
    Action station{};
    Action pin{};
    QString pinTitle{};
    QString pinSymbol{};

    static DetailActionsState of(const Inputs& inputs);
    bool operator==(const DetailActionsState&) const = default;
};

}  // namespace lorvane
