// The playlist-name rule, counting characters as the user perceives them.
#include "LorvaneCore/model/PlaylistName.h"

#include "LorvaneCore/foundation/Text.h"

namespace lorvane::PlaylistName {

std::optional<std::string> validated(std::string_view text) {
    std::string name = text::trimmingWhitespaceAndNewlines(text);
    if (name.empty() || text::graphemeCount(name) > maximumLength) return std::nullopt;
    return name;
}

}  // namespace lorvane::PlaylistName
