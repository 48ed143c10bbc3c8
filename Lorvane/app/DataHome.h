// Where the per-user containers live: the folder given with --data-root, else $XDG_DATA_HOME, else
// ~/.local/share; and the demo's own data home beside them. The composition root reads the
// arguments and the environment and passes them in.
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

// The data home of the demo form's container, beside the account's container in `dataHome`: the
// demo keeps its library, likes, settings and caches there, so starting without tokens never
// changes what came from the account, and starting with them again never sees the demo's.
std::filesystem::path demo(const std::filesystem::path& dataHome, const std::string& bundleIdentifier);

}  // namespace lorvane::DataHome
