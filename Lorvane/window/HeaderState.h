// What the header row shows: Back and Forward follow the navigation history.
#pragma once

#include "LorvaneCore/navigation/NavigationHistory.h"

namespace lorvane {

struct HeaderState {
    bool backEnabled = false;
    bool forwardEnabled = false;

    template <class Page>
    static HeaderState of(const NavigationHistory<Page>& history) {
        return HeaderState{.backEnabled = history.canGoBack(), .forwardEnabled = history.canGoForward()};
    }

    bool operator==(const HeaderState&) const = default;
};

}  // namespace lorvane
