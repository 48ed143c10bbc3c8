// The detail actions' enable table.
#include "Lorvane/pages/DetailActionsState.h"

#include "Lorvane/views/Localized.h"

namespace lorvane {

// Computes the four actions from the inputs alone and keeps nothing between calls, so a page can
// build the state again after a change and compare it with the last one.
DetailActionsState DetailActionsState::of(const Inputs& inputs) {
    const bool isStation = inputs.kind == ResourceKind::station;
    const PageLoad::Case load = inputs.load.kind();
    // Only Play waits for the load; Shuffle and Station do not look at it.
    const bool loadAllowsPlay =
        load != PageLoad::Case::loading && load != PageLoad::Case::slow && load != PageLoad::Case::failed;
    DetailActionsState state;
    state.play = {.shown = true,
                  .enabled = inputs.canPlay && loadAllowsPlay && !inputs.isPreparing &&
                             (inputs.hasShownSongs || isStation)};
    state.shuffle = {.shown = !isStation, .enabled = inputs.canPlay && inputs.hasShownSongs && !inputs.isPreparing};
    // The two flags are independent: without a station the action can be enabled yet not shown, so
    // readers need both.
    state.station = {.shown = inputs.hasStation, .enabled = inputs.canPlay && !inputs.isPreparing};
    state.pin = {.shown = true, .enabled = true};
    state.pinTitle = inputs.isPinned ? tr("Unpin") : tr("Pin");
    state.pinSymbol = inputs.isPinned ? QStringLiteral("pin.fill") : QStringLiteral("pin");
    return state;
}

}  // namespace lorvane
