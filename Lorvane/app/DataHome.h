// Where the per-user containers live: the folder given with --data-root, else $XDG_DATA_HOME, else
// ~/.local/share. The composition root reads the arguments and the environment and passes them in.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace lorvane::DataHome {

// None when no absolute folder can be found (no usable argument, variable or home folder).
std::optional<std::filesystem::path> resolve(const std::optional<std::string>& dataRootArgument,
                                             const std::optional<std::string>& xdgDataHome,
                                             const std::optional<std::string>& home,
                                             const std::filesystem::path& workingDirectory);

}  // namespace lorvane::DataHome
