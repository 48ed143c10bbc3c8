// The discovery screens' parts: the model's controller, pins, navigation, access, search and clocks.
#include "Lorvane/app/AppDiscoveryParts.h"

namespace lorvane {

DiscoveryParts appDiscoveryParts(AppModel& model) {
    return DiscoveryParts{
        .discoveries = model.discoveries(),
        .collections = model.collections(),
        .userData = model.userData(),
        .navigation = model.navigation(),
        .access = model.access(),
        .refreshDiscoveries = [&model] { model.refreshDiscoveries(); },
        .searchArtists = [&model](std::string term) { return model.search(std::move(term)); },
        .executor = model.executor(),
        .clock = model.clock(),
        .now = model.wallClock()};
}

}  // namespace lorvane
