// StandardDefaults: opens the container's standard defaults suite, where the settings and the
// saved queue live, and says so once when its file could not be read.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "LorvaneCore/foundation/Log.h"
#include "Platform/defaults/Defaults.h"

namespace lorvane {

struct StandardDefaults {
    // An unreadable file is set aside beside itself and reported as one error line; one that
    // cannot even be moved leaves this launch with a suite in memory, reported the same way.
    static std::unique_ptr<platform::Defaults> open(const std::filesystem::path& preferencesFolder,
                                                    const std::string& suiteName, const Log& log);
};

}  // namespace lorvane
