// The XDG base-directory rule: a relative or empty $XDG_DATA_HOME is ignored.
#include "Lorvane/app/DataHome.h"

#include "Lorvane/app/FileAttributes.h"

namespace lorvane::DataHome {

// Picks the data home by trying the argument, the XDG variable and the home folder in that order,
// and returns the first usable one in standardized form. Nothing is read from disk or made here.
std::optional<std::filesystem::path> resolve(const std::optional<std::string>& dataRootArgument,
                                             const std::optional<std::string>& xdgDataHome,
                                             const std::optional<std::string>& home,
                                             const std::filesystem::path& workingDirectory) {
    if (dataRootArgument && !dataRootArgument->empty()) {
        // A relative argument is joined to the working directory, while an absolute one replaces
        // it: "../data" from "/work" gives "/data".
        return FileAttributes::standardized(workingDirectory / *dataRootArgument);
    }
    if (xdgDataHome && std::filesystem::path(*xdgDataHome).is_absolute()) {
        return FileAttributes::standardized(*xdgDataHome);
    }
    if (home && std::filesystem::path(*home).is_absolute()) {
        return FileAttributes::standardized(std::filesystem::path(*home) / ".local" / "share");
    }
    return std::nullopt;
}

std::filesystem::path demo(const std::filesystem::path& dataHome, const std::string& bundleIdentifier) {
    // The result is itself a data home, so the demo's container lies one level further down.
    return dataHome / (bundleIdentifier + ".demo");
}

}  // namespace lorvane::DataHome
