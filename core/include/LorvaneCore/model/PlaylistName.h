// The one rule for the name of a local playlist: trimmed, 1 to 100 user-perceived characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lorvane::PlaylistName {

inline constexpr std::size_t maximumLength = 100;

// What the user is told when a name breaks the rule.
inline constexpr std::string_view refusalDescription = "Use a playlist name with 1 to 100 characters.";

// The trimmed name (inner spaces and line breaks kept as typed), or none.
std::optional<std::string> validated(std::string_view text);

}  // namespace lorvane::PlaylistName
