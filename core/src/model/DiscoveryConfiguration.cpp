// Folding the discovery choices, oldest decision first, into one configuration.
#include "LorvaneCore/model/DiscoveryConfiguration.h"

#include <variant>

namespace lorvane {

namespace {

// Folds a list of discovery choices into one configuration in a single pass, in list order. For
// learning, reset and a given artist, a later choice overwrites an earlier one, while directions
// are collected one after another as signals. directionSignal makes such a signal with the same
// "direction:" identifier that the choice itself has, zero seconds and no duration.
DiscoverySignal directionSignal(const DiscoveryChoice::Direction& direction) {
    return DiscoverySignal{
        "direction:" + direction.artistID.rawValue,
        direction.artistID.rawValue,
        direction.more ? DiscoverySignal::Kind::more : DiscoverySignal::Kind::less,
        direction.at,
        0,
        std::nullopt,
    };
}

}  // namespace

DiscoveryConfiguration::DiscoveryConfiguration(const std::vector<DiscoveryChoice>& choices) {
    for (const auto& choice : choices) {
        const auto& content = choice.value.content;
        if (const auto* learning = std::get_if<DiscoveryChoice::Learning>(&content)) {
            learns = learning->enabled;
        } else if (const auto* reset = std::get_if<DiscoveryChoice::Reset>(&content)) {
            since = reset->date;
        } else if (const auto* artist = std::get_if<DiscoveryChoice::Artist>(&content)) {
            // insert_or_assign lets the later choice win; a plain insert would keep the first flag
            // for that artist.
            artists.insert_or_assign(artist->artistID, artist->enabled);
        } else if (const auto* direction = std::get_if<DiscoveryChoice::Direction>(&content)) {
            directions.push_back(directionSignal(*direction));
        }
    }
}

}  // namespace lorvane
