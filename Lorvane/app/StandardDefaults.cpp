// The standard suite with its read failure told to the user instead of kept quiet.
#include "Lorvane/app/StandardDefaults.h"

#include "Platform/FileSystemError.h"

namespace lorvane {

// Opens the suite's file and falls back by degrees, so that a FileSystemError never stops the
// launch. Either the file opens, or it was set aside and the suite starts from defaults, or the
// constructor throws and an empty suite in memory takes its place. The two failures log one error
// line each; other exceptions pass to the caller.
std::unique_ptr<platform::Defaults> StandardDefaults::open(const std::filesystem::path& preferencesFolder,
                                                           const std::string& suiteName, const Log& log) {
    std::unique_ptr<platform::Defaults> defaults;
    try {
        defaults = std::make_unique<platform::Defaults>(preferencesFolder, suiteName);
    } catch (const platform::FileSystemError& error) {
        // Rebuilt for the log line alone: suite "main" gives "main.json" in the preferences
        // folder.
        const std::string file = (preferencesFolder / (suiteName + ".json")).string();
        log.error("The settings file %{public}s could not be read or set aside (code %{public}d); this launch keeps "
                  "its settings in memory",
                  file, error.code());
        return std::make_unique<platform::Defaults>();
    }
    if (const auto& aside = defaults->setAside()) {
        const std::string kept = aside->string();
        log.error("The settings file could not be read; it was kept as %{public}s and Lorvane starts from the "
                  "default settings",
                  kept);
    }
    return defaults;
}

}  // namespace lorvane
